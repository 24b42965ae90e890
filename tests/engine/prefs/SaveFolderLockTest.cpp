// One game per save folder: a store opened by another process keeps this one out, names that
// process, and lets go when that process ends, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SaveFolderLock.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

// Another game: a child process that opens the store and holds it until killed.
class OtherGame {
public:
    explicit OtherGame(const std::filesystem::path& dir) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            Log quiet;
            quiet.SetEchoToStderr(false);
            auto store = SqlitePrefsStore::Open(dir, quiet);
            store->SetInt("coins", 77);
            const char ok = store->Flush() ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char ok = 0;
        started_ = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~OtherGame() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    bool started() const { return started_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
};

TEST(SaveFolderLockTest, AFolderHeldByAnotherGameIsNeitherReadNorWrittenUntilThatGameEnds) {
    PrefsTempDir dir;
    Log log;
    log.SetEchoToStderr(false);
    OtherGame other(dir.path());
    ASSERT_TRUE(other.started());

    auto store = SqlitePrefsStore::Open(dir.path(), log);
    EXPECT_TRUE(store->heldElsewhere());
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->values().empty());
    const std::string holder = "process " + std::to_string(other.pid());
    EXPECT_TRUE(log.Contains(holder)) << "the refusal names the game that holds the folder";
    ASSERT_TRUE(SaveFolderLock::HeldElsewhere(dir.path()).has_value());
    EXPECT_NE(SaveFolderLock::HeldElsewhere(dir.path())->find(holder), std::string::npos);
    store.reset();

    other.Kill();  // as a crash would: nothing is left behind that keeps the next game out
    EXPECT_FALSE(SaveFolderLock::HeldElsewhere(dir.path()).has_value());
    store = SqlitePrefsStore::Open(dir.path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("coins"), 77);
    auto second = SqlitePrefsStore::Open(dir.path(), log);
    EXPECT_TRUE(second->persistent()) << "stores of one process share the folder";
    EXPECT_FALSE(SaveFolderLock::HeldElsewhere(dir.path()).has_value());
}

}  // namespace
}  // namespace engine
