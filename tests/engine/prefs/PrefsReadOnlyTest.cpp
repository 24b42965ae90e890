// A save folder that cannot be written still plays the player's progress: the store reads it,
// keeps changes in memory and says once that nothing will be saved. The folder is made read-only
// in a child process: by a private read-only bind mount when the tests run as root (whom file
// modes do not stop), else by its mode.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

constexpr int kCannotMakeReadOnly = 77;

bool MakeReadOnly(const std::filesystem::path& dir) {
    if (geteuid() != 0) return chmod(dir.c_str(), 0555) == 0;
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// In the child: exit codes name the first check that failed.
[[noreturn]] void PlayOnReadOnlyFolder(const std::filesystem::path& dir) {
    if (!MakeReadOnly(dir)) _exit(kCannotMakeReadOnly);
    Log log;
    log.SetEchoToStderr(false);
    auto store = SqlitePrefsStore::Open(dir, log);
    if (store->GetInt("coins") != 120 || store->GetString("island") != "Palm") _exit(1);
    store->SetInt("coins", 5);
    if (!store->Flush() || store->GetInt("coins") != 5) _exit(2);
    if (log.lines().size() != 1 || log.lines()[0].level != LogLevel::Warning ||
        !log.Contains("nothing will be saved"))
        _exit(3);
    _exit(0);
}

TEST(PrefsReadOnlyTest, AReadOnlyFolderPlaysTheSavedProgressAndSavesNothing) {
    PrefsTempDir dir;
    Log log;
    log.SetEchoToStderr(false);
    {
        auto store = SqlitePrefsStore::Open(dir.path(), log);
        store->SetInt("coins", 120);
        store->SetString("island", "Palm");
        ASSERT_TRUE(store->Flush());
    }
    const pid_t child = fork();
    if (child == 0) PlayOnReadOnlyFolder(dir.path());
    int status = 0;
    waitpid(child, &status, 0);
    chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMakeReadOnly)
        GTEST_SKIP() << "cannot make a read-only folder here";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: progress not read, 2: changes not kept, 3: not exactly one warning";
    EXPECT_EQ(SqlitePrefsStore::Open(dir.path(), log)->GetInt("coins"), 120)
        << "the save is as it was";
}

}  // namespace
}  // namespace engine
