// The store under a failing disk: every write or sync SQLite makes during a flush is failed in
// turn, once or from then on, as SQLite's own I/O-error tests do. Each failed flush must report
// failure and keep the changes unflushed; the file must read as it was, both now and after a
// crash; and the next flush must succeed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Values = PrefsStore::Values;
using Call = FaultyVfs::Call;

// What a second program opening the file now would read.
Values ReadBack(const fs::path& dir) {
    Log quiet;
    quiet.SetEchoToStderr(false);
    return SqlitePrefsStore::Open(dir, quiet)->values();
}

// What the next start would read if the game died now: the files as they are on disk, opened
// afresh elsewhere, so SQLite rebuilds its view from the journal alone.
Values ReadBackAfterCrash(const fs::path& dir, const fs::path& elsewhere) {
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    for (const char* name : {"prefs.db", "prefs.db-wal"})
        if (fs::exists(dir / name)) fs::copy_file(dir / name, elsewhere / name);
    return ReadBack(elsewhere);
}

void Baseline(PrefsStore& store) {
    store.SetInt("coins", 120);
    store.SetString("island", "Palm");
    store.SetString("long", std::string(9000, 'p'));
}

// Changes that touch several pages: an overflowing string, a delete, a retype, new keys.
void Changes(PrefsStore& store) {
    store.SetInt("coins", 450);
    store.DeleteKey("island");
    store.SetFloat("long", 0.25f);
    for (int i = 0; i < 40; ++i)
        store.SetString("row" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
}

struct FailureMode {
    Call call;
    bool sticky;
    const char* name;
};

TEST(PrefsIoFailureTest, EveryFailedWriteOrSyncLeavesTheFileAsItWasAndALaterFlushLands) {
    FaultyVfs::Register();
    for (const FailureMode mode : {FailureMode{Call::Write, false, "one write fails"},
                                   FailureMode{Call::Write, true, "writes keep failing"},
                                   FailureMode{Call::Sync, false, "one sync fails"},
                                   FailureMode{Call::Sync, true, "syncs keep failing"}}) {
        int failedFlushes = 0;
        for (std::size_t nth = 1; nth < 200; ++nth) {
            SCOPED_TRACE(std::string(mode.name) + ", call " + std::to_string(nth));
            PrefsTempDir dir;
            Log log;
            log.SetEchoToStderr(false);
            auto store = SqlitePrefsStore::Open(dir.path(), log, FaultyVfs::kName);
            ASSERT_TRUE(store->persistent());
            Baseline(*store);
            ASSERT_TRUE(store->Flush());
            const Values before = store->values();
            Changes(*store);
            const Values wanted = store->values();

            FaultyVfs::Arm(mode.call, nth, mode.sticky);
            const bool flushed = store->Flush();
            FaultyVfs::Disarm();
            if (FaultyVfs::failures() == 0) {
                // The flush needed fewer calls than nth: every call has had its turn to fail.
                ASSERT_TRUE(flushed);
                EXPECT_EQ(ReadBack(dir.path()), wanted);
                break;
            }
            ++failedFlushes;
            ASSERT_FALSE(flushed);
            EXPECT_TRUE(store->HasUnflushedChanges());
            EXPECT_EQ(store->values(), wanted);
            EXPECT_TRUE(log.Contains("flush failed"));
            EXPECT_EQ(ReadBack(dir.path()), before);
            // With every sync failing nothing is known to be on the disk, not even what was; a
            // crash may then show the old values or the new, never anything else.
            const Values afterCrash = ReadBackAfterCrash(dir.path(), dir.path() / "crashed");
            if (mode.call == Call::Sync && mode.sticky) {
                EXPECT_TRUE(afterCrash == before || afterCrash == wanted);
            } else {
                EXPECT_EQ(afterCrash, before);
            }

            ASSERT_TRUE(store->Flush());
            EXPECT_FALSE(store->HasUnflushedChanges());
            store.reset();
            EXPECT_EQ(ReadBack(dir.path()), wanted);
        }
        EXPECT_GT(failedFlushes, 0) << mode.name;
    }
}

}  // namespace
}  // namespace engine
