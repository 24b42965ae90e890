// A level that fails to load ends a headless run with the loader's message and exit code 2, and
// leaves the save as it was, whichever level the game was on its way to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessRun.h"
#include "app/LoadErrorScreen.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace {

namespace fs = std::filesystem;
using Values = engine::PrefsStore::Values;

// Breaks a scene on purpose and checks how the failure reaches the player. The first test copies a
// small asset folder, overwrites the scene that the saved level leads to, seeds a save, runs
// headless, then compares exit code, error text and save. The second builds the error screen
// directly and presses its button through scripted input.
TEST(LevelLoadFailureTest, TheRunEndsWithTheLoadersMessageAndTheSaveIsAsItWas) {
    const struct {
        const char* brokenScene;
        int savedLevel;
        const char* expectedMessage;
    } cases[] = {{"GameScene", 1, "GameScene.json"}, {"Island3", 3, "Island3.json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokenScene);
        engine::PrefsTempDir dir;
        const fs::path assets = dir.path() / "assets";
        fs::copy(ISLAND_FIXTURE_DIR "/state/flow", assets, fs::copy_options::recursive);
        // The prefab name exists nowhere else in this test, so finding it in the error output ties
        // the message to this file.
        std::ofstream(assets / "scenes" / (std::string(c.brokenScene) + ".json"))
            << "{ \"objects\": [ { \"prefab\": \"NoSuchPrefab\" } ] }";
        const fs::path save = dir.path() / "save";
        const Values saved{{"buildLvIndex", c.savedLevel}, {"currentCoin", std::string("450")}};
        engine::Log quiet;
        quiet.SetEchoToStderr(false);
        {
            // The store lives in its own block so that it is closed before the run opens the same
            // save; the flush is asserted because unsaved values would make the final comparison
            // meaningless.
            auto store = engine::SqlitePrefsStore::Open(save, quiet);
            store->SetInt("buildLvIndex", c.savedLevel);
            store->SetString("currentCoin", "450");
            ASSERT_TRUE(store->Flush());
        }

        HeadlessOptions options;
        options.assetDir = assets;
        options.saveDir = save;
        options.seconds = 5;
        // The capture ends right after the run, before any expectation prints.
        testing::internal::CaptureStderr();
        const int code = RunHeadless(options);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.find("a level failed to load"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expectedMessage), std::string::npos) << err;
        EXPECT_NE(err.find("NoSuchPrefab"), std::string::npos) << err;
        // Compares the whole set of values, so a key added by the failed run is caught as well as
        // a changed one.
        EXPECT_EQ(engine::SqlitePrefsStore::Open(save, quiet)->values(), saved);
    }
}

TEST(LevelLoadFailureTest, TheWindowsErrorScreenShowsTheMessageAndQuitsOnItsButton) {
    engine::World world;
    world.Service<engine::Screen>().SetSize(540, 960);
    const LoadErrorScreen& quit =
        LoadErrorScreen::Build(world, "scenes/GameScene.json: no prefab named \"Stall\"");
    engine::ScriptedInput input({engine::ScriptedEvent::TapTarget(0.1, "/LoadError/Quit")});
    input.SetTargetResolver([&world](std::string_view name) { return ScreenPointOf(world, name); });
    world.SetInputSource(&input);
    EXPECT_EQ(world.Find("/LoadError/Message")->GetComponent<engine::Text>()->text,
              "scenes/GameScene.json: no prefab named \"Stall\"");
    // The tap is due at 0.1 s: at 0.05 s the button is still unpressed, and the next step reaches
    // 0.15 s and passes it.
    world.Advance(0.05);
    EXPECT_FALSE(quit.quitClicked());
    world.Advance(0.1);
    EXPECT_TRUE(quit.quitClicked());
    EXPECT_TRUE(input.TakeErrors().empty());
}

}  // namespace
