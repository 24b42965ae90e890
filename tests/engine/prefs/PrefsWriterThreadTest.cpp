// Flushes in the background: the game's thread hands its changes over and goes on while the disk
// is busy; batches land in the order they were handed over; Flush waits for all of them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

using Values = PrefsStore::Values;

// A store whose disk hangs in every write until the test lets it through.
class GatedStore final : public PrefsStore {
public:
    explicit GatedStore(Log& log) : PrefsStore(log) { StartWriterThread(); }
    ~GatedStore() override {
        Open();
        StopWriterThread();
    }
    bool persistent() const override { return true; }

    void WaitUntilWriting() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return writing_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    const Values& disk() const { return disk_; }
    int transactions() const { return transactions_; }

protected:
    std::string WriteChanges(const Changes& changes) override {
        std::unique_lock lock(mutex_);
        writing_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        changes.ApplyTo(disk_);
        ++transactions_;
        return {};
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool writing_ = false;
    bool open_ = false;
    Values disk_;
    int transactions_ = 0;
};

TEST(PrefsWriterThreadTest, HandedOverBatchesLandInOrderWhileTheGameGoesOn) {
    Log log;
    log.SetEchoToStderr(false);
    GatedStore store(log);
    store.SetInt("coins", 1);
    store.SetString("island", "Palm");
    store.FlushInBackground();
    store.WaitUntilWriting();

    // The disk hangs in the first write; the game plays on and hands over more.
    store.SetInt("coins", 2);
    store.FlushInBackground();
    store.DeleteAll();
    store.SetInt("gems", 3);
    store.FlushInBackground();
    EXPECT_EQ(store.values(), (Values{{"gems", 3}}));
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(store.disk().empty());

    store.Open();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_EQ(store.disk(), (Values{{"gems", 3}}));
    EXPECT_EQ(store.transactions(), 2)
        << "what was handed over during a write lands as one transaction after it";
}

}  // namespace
}  // namespace engine
