// A save folder that another running game holds: a second game does not start on it, the save
// tools that write refuse, and the other game's save is left as it is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessRun.h"
#include "app/SaveCommands.h"
#include "tests/engine/prefs/OtherGame.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace {

TEST(HeldSaveTest, ASecondGameAndTheWritingSaveToolsRefuseAFolderAnotherGameHolds) {
    engine::PrefsTempDir dir;
    engine::OtherGame other(dir.path());
    ASSERT_TRUE(other.started());
    const std::string holder = "process " + std::to_string(other.pid());
    std::istringstream in;
    std::ostringstream out, err;
    SaveCommands commands(dir.path(), in, out, err);
    const engine::PrefsTempDir elsewhere;
    const std::filesystem::path exported = elsewhere.path() / "backup.json";
    ASSERT_EQ(commands.Export(exported), 0) << "reading the save while a game plays is fine";

    EXPECT_EQ(commands.Import(exported), 2);
    EXPECT_EQ(commands.Reset(true), 2);
    EXPECT_NE(err.str().find(holder), std::string::npos) << err.str();

    HeadlessOptions options;
    options.assetDir = ISLAND_ASSET_DIR;
    options.saveDir = dir.path();
    options.seconds = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(options), 2);
    const std::string game = testing::internal::GetCapturedStderr();
    EXPECT_NE(game.find(holder), std::string::npos) << game;

    other.Kill();
    std::ostringstream shown;
    SaveCommands after(dir.path(), in, shown, err);
    ASSERT_EQ(after.Show(), 0);
    EXPECT_EQ(shown.str(), "coins int 77\n");
}

}  // namespace
