// One game per save folder: a store opened by another process keeps this one out, names that
// process, and lets go when that process ends, however it ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/SaveFolderLock.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/OtherGame.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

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
