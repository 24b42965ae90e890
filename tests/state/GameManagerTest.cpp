// Tests of the level flow: settings pause, the light-dim flag, level complete and wrapping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "tests/state/FlowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using Values = engine::PrefsStore::Values;

// Drives the level flow through whole scene loads: FlowGame launches from Boot into the saved
// level, a test calls the GameManager there, and the scene, panels, time scale and store show the
// result. What must outlast a load, such as the light-dim flag and the next level's index, sits in
// the DataManager, while each loaded level brings a GameManager of its own.
struct GameFlow : FlowGame {
    using FlowGame::FlowGame;
    // Looks the manager up on every call, because a scene load replaces it; a reference kept
    // across RestartGame would dangle.
    GameManager& Manager() { return Level<GameManager>(); }
};

TEST(GameManagerTest, TheSettingsPanelPausesAndResumesWhateverATutorialDidBefore) {
    GameFlow game;
    engine::World& world = game.world;
    EXPECT_EQ(world.time().targetFrameRate(), GameManager::kTargetFrameRate);

    world.time().SetTimeScale(0);  // a first-time tutorial pauses the island
    game.Manager().ShowSetting();
    EXPECT_TRUE(game.Shown("/Level/Settings"));
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    game.Manager().HideSetting();
    EXPECT_FALSE(game.Shown("/Level/Settings"));
    EXPECT_EQ(world.time().timeScale(), 1.0f)
        << "closing the panel resumes though the tutorial had paused";

    game.Manager().ShowSetting();
    world.time().SetTimeScale(1);  // a tutorial closing while the panel is open acts last
    // The scale stays at 1 with the panel open, so ShowSetting pauses once and nothing pauses
    // again each frame.
    world.AdvanceFrames(3);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    world.time().SetTimeScale(0);  // and one opening acts last again
    game.Manager().HideSetting();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST(GameManagerTest, TheLightDimFlagIsConsumedByTheFirstLevelThatStarts) {
    GameFlow game;
    engine::World& world = game.world;
    EXPECT_FALSE(game.Shown("/Level/LightDim")) << "a level started directly shows no light dim";

    DataManager::instance->withLightDim = true;
    game.Manager().RestartGame();
    // Waits on the load count, since a restart opens the same scene and its name would not change.
    // The extra frame it runs lets the new level use the flag.
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_TRUE(game.Shown("/Level/LightDim"));
    EXPECT_FALSE(DataManager::instance->withLightDim);

    game.Manager().RestartGame();
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_FALSE(game.Shown("/Level/LightDim")) << "the flag was used up";
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1) << "restart reloads the same level";
    EXPECT_FALSE(game.store->HasKey("buildLvIndex")) << "restart saves nothing";
}

TEST(GameManagerTest, LevelCompletedSavesTheNextLevelAndMovesOnAfterFiveSeconds) {
    // Build index 0 is Boot and the levels are 1 to 3, so completing level 3 leads back to 1.
    const struct { int from, saved; } cases[] = {{1, 2}, {2, 3}, {3, 1}};
    for (const auto& c : cases) {
        GameFlow game({{"buildLvIndex", c.from}});
        engine::World& w = game.world;
        ASSERT_EQ(w.scenes().activeSceneBuildIndex(), c.from);
        const int loads = w.scenes().loadCount();

        game.Manager().LevelCompleted();
        EXPECT_TRUE(w.log().Contains("LevelCompleted"));
        EXPECT_TRUE(game.Shown("/Level/Win"));
        EXPECT_EQ(DataManager::instance->buildLvIndex, c.saved) << "from " << c.from;
        EXPECT_EQ(game.store->GetInt("buildLvIndex"), c.saved) << "from " << c.from;

        // Stops 0.1 seconds short of the delay, and the next advance ends 0.1 seconds past it, so
        // the move is pinned from both sides.
        w.Advance(GameManager::kNextLevelDelaySeconds - 0.1);
        EXPECT_EQ(w.scenes().loadCount(), loads) << "from " << c.from << ": too early";
        w.Advance(0.2);
        EXPECT_EQ(w.scenes().activeSceneBuildIndex(), c.saved) << "from " << c.from;
    }
}

TEST(GameManagerTest, TheNextLevelWrapsToTheFirstAfterTheLast) {
    const struct {
        // The count includes the boot scene at index 0. From 3 of 4 the next would be 4, which is
        // past the end, so it becomes 1 and not 0. With a count of 2 the only level follows
        // itself.
        int index, count, next;
    } cases[] = {{1, 4, 2}, {2, 4, 3}, {3, 4, 1}, {1, 2, 1}, {0, 4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::NextLevelIndex(c.index, c.count), c.next)
            << c.index << " of " << c.count;
}

}  // namespace
