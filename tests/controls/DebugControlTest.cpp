// Tests of the debug panel: level buttons, speed limits, resets and the next island.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "controls/DebugControl.h"
#include "economy/MoneyManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "tests/state/FlowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using Values = engine::PrefsStore::Values;

// A game flow started from the saved values given to the constructor, with short access to the
// panel and the coin wallet. After a level load the tests call these again instead of using a
// pointer obtained before it.
struct DebugGame : FlowGame {
    using FlowGame::FlowGame;
    DebugControl& Panel() { return Level<DebugControl>(); }
    MoneyManager& Wallet() { return Level<MoneyManager>(); }
};

// Level numbers are build indices plus one, so the four levels are indices 0 to 3. Up from index 3
// (level 4) wraps to level 1, while down from index 0 (level 1) stays at 1.
TEST(DebugControlTest, LevelButtonsWrapAtTheTopAndStopAtTheBottom) {
    enum class Button { Up, Down };
    const struct {
        int fromIndex;  // 0: a panel made in the bootstrap scene
        Button button;
        int level;
    } cases[] = {{3, Button::Up, 1},   {2, Button::Up, 4},   {1, Button::Up, 3},
                 {1, Button::Down, 1}, {3, Button::Down, 3}, {0, Button::Down, 1}};
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.fromIndex) + (c.button == Button::Up ? " up" : " down");
        // The bootstrap case starts from a save at index 1 and moves to index 0 below, which is
        // why the saved index is expected to be 1 at the end.
        DebugGame game({{"buildLvIndex", c.fromIndex == 0 ? 1 : c.fromIndex}});
        DebugControl* panel = &game.Panel();
        if (c.fromIndex == 0) {
            ASSERT_TRUE(game.world.scenes().LoadNow("Boot").empty());
            panel = &game.world.CreateObject("Debug").AddComponent<DebugControl>();
            game.world.AdvanceFrames(1);
        }
        ASSERT_EQ(panel->levelNumber(), c.fromIndex + 1) << name;

        if (c.button == Button::Up) panel->LevelUp();
        else panel->LevelDown();
        EXPECT_EQ(panel->levelNumber(), c.level) << name;
        // The panel created in the bootstrap scene is a bare object without the level's label, so
        // the text is checked just for the other cases.
        if (c.fromIndex != 0) {
            EXPECT_EQ(game.Label("/Level/Debug/Lv"), std::to_string(c.level)) << name;
        }
        // Counted after the press: the number changes at once but the load waits for the next
        // frame. A load made inside the button call would already be in this count and fail the
        // check below.
        const int loads = game.world.scenes().loadCount();
        game.world.AdvanceFrames(1);
        EXPECT_EQ(game.world.scenes().loadCount(), loads + 1)
            << name << ": the level is loaded, even the same";
        EXPECT_EQ(game.world.scenes().activeSceneBuildIndex(), c.level - 1) << name;
        // The buttons switch scenes without moving the player's progress: the index in memory
        // stays where the save put it.
        EXPECT_EQ(DataManager::instance->buildLvIndex, c.fromIndex == 0 ? 1 : c.fromIndex) << name;
    }
}

TEST(DebugControlTest, SpeedButtonsNeverGoBelowAStandstillAndTheSpeedOutlivesTheLevel) {
    DebugGame game;
    engine::World& world = game.world;
    EXPECT_EQ(game.Panel().speed(), 1.0f) << "a fresh install plays at 1";
    EXPECT_FALSE(game.store->HasKey("gameSpeed")) << "reading the speed writes nothing";

    const struct {
        void (DebugControl::*button)();
        float speed;
        const char* label;
    } steps[] = {{&DebugControl::SpeedDown, 0.5f, "0.5"}, {&DebugControl::SpeedDown, 0.0f, "0"},
                 {&DebugControl::SpeedDown, 0.0f, "0"},   {&DebugControl::SpeedUp, 0.5f, "0.5"},
                 {&DebugControl::SpeedUp, 1.0f, "1"},     {&DebugControl::SpeedUp, 1.5f, "1.5"}};
    for (const auto& s : steps) {
        (game.Panel().*s.button)();
        EXPECT_EQ(game.Panel().speed(), s.speed) << s.label;
        EXPECT_EQ(world.time().timeScale(), s.speed) << s.label;
        EXPECT_EQ(game.Label("/Level/Debug/Speed"), s.label);
        // The fallback of -1 matches none of the expected speeds, so a missing key fails here.
        EXPECT_EQ(world.prefs().GetFloat("gameSpeed", -1), s.speed) << s.label;
    }
    EXPECT_EQ(game.store->stored().count("gameSpeed"), 0u) << "the speed buttons do not flush";

    // Three presses take the speed from 1.5 down to 0.
    game.Panel().SpeedDown();
    game.Panel().SpeedDown();
    game.Panel().SpeedDown();
    const int frozenAt = game.Panel().seconds();
    world.AdvanceFrames(200);
    EXPECT_EQ(game.Panel().seconds(), frozenAt) << "the counter runs on scaled time";
    game.Panel().SpeedUp();
    // At half speed 2.05 real seconds are 1.025 scaled ones: enough for one tick, with a small
    // margin against rounding at the boundary.
    world.Advance(2.05);
    EXPECT_EQ(game.Panel().seconds(), frozenAt + 1) << "half speed: one second counted in two";

    world.Find("/Level")->GetComponent<GameManager>()->RestartGame();
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(world.time().timeScale(), 0.5f) << "the next level starts at the saved speed";
    EXPECT_EQ(game.Label("/Level/Debug/Speed"), "0.5");
    EXPECT_EQ(game.Panel().seconds(), 1) << "a new level counts from the start, first tick at once";
}

TEST(DebugControlTest, ASavedSpeedOutsideItsRangePlaysClampedWithAWarning) {
    const struct {
        float saved;
        float played;
        // Being exactly at the maximum counts as inside the range, so that case plays unchanged
        // and logs nothing.
        bool warned;
    } cases[] = {{1e9f, DebugControl::kMaxSpeed, true},
                 {3.4e38f, DebugControl::kMaxSpeed, true},
                 {-3.0f, 0.0f, true},
                 {DebugControl::kMaxSpeed, DebugControl::kMaxSpeed, false},
                 {2.5f, 2.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        DebugGame game({{"gameSpeed", c.saved}});
        EXPECT_EQ(game.Panel().speed(), c.played);
        EXPECT_EQ(game.world.time().timeScale(), c.played);
        EXPECT_EQ(game.world.log().Contains("is outside 0..20"), c.warned);
        // This must come before the press below, since a speed button writes the new speed over
        // the saved one.
        EXPECT_EQ(game.world.prefs().GetFloat("gameSpeed"), c.saved)
            << "the save keeps what it held";
        game.Panel().SpeedUp();
        EXPECT_LE(game.Panel().speed(), DebugControl::kMaxSpeed)
            << "the buttons stay within the range";
    }
}

TEST(DebugControlTest, ResetLevelKeepsTheSavedCoinBalance) {
    DebugGame game({{"currentCoin", std::string("250")}, {"currentMoney", 7}, {"gameSpeed", 1.5f}});
    // The extra 50 makes the live balance differ from the saved 250, so finding 300 afterwards
    // shows that the reset kept the current coins and not the old ones.
    game.Panel().AddCoin(50);
    ASSERT_EQ(game.Wallet().currentCoin, 300);

    game.Panel().BtnResetLv();
    EXPECT_FALSE(game.store->HasUnflushedChanges()) << "the reset flushes";
    EXPECT_EQ(game.store->stored().count("currentMoney"), 0u);
    // The balance is stored as text, so the expected value has to be a string too; a number would
    // not compare equal.
    EXPECT_EQ(game.store->stored().at("currentCoin"),
              engine::PrefsStore::Value(std::string("300")));
    EXPECT_EQ(DataManager::instance->currentCoin, 300) << "the saved state is read again";

    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.world.scenes().activeSceneBuildIndex(), 1);
    EXPECT_EQ(game.Wallet().currentCoin, 300);
    EXPECT_EQ(game.world.time().timeScale(), 1.5f);
}

TEST(DebugControlTest, ResetAllErasesEveryKeyButNotTheStateInMemory) {
    DebugGame game({{"currentCoin", std::string("250")}, {"sfx", 1}, {"currentGem", 4}});
    game.Panel().BtnResetAll();
    EXPECT_TRUE(game.store->stored().empty());
    EXPECT_EQ(DataManager::instance->m_isSfxOff, true) << "the in-memory copy is not reloaded";
    // Unlike the sound flag, the coin balance does not keep its saved value of 250 in memory.
    EXPECT_EQ(DataManager::instance->currentCoin, 0);
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.world.scenes().activeSceneName(), "GameScene");
}

// From index 3 the next island is index 1, not 0, because index 0 is the bootstrap scene.
TEST(DebugControlTest, NextLevelOnTheLastIslandGoesToTheFirstWithTheLightDim) {
    DebugGame game({{"buildLvIndex", 3}, {"currentCoin", std::string("900")}});
    game.Panel().NextLevel();
    // The balance is gone from the saved values, yet the wallet still shows 900 after the load
    // because it comes from memory.
    EXPECT_FALSE(game.world.prefs().HasKey("currentCoin"));
    EXPECT_EQ(game.world.prefs().GetInt("buildLvIndex"), 1);
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.world.scenes().activeSceneBuildIndex(), 1);
    EXPECT_TRUE(game.world.Find("/Level/LightDim")->activeSelf());
    EXPECT_EQ(game.Wallet().currentCoin, 900) << "the balance in memory is left as it was";
}

TEST(DebugControlTest, HideTogglesThePanelAndLeavesTheButtonInvisibleButThere) {
    DebugGame game;
    auto* image = game.world.Find("/Level/Debug/Hide")->GetComponent<engine::Image>();
    auto* label = game.world.Find("/Level/Debug/Hide/Label")->GetComponent<engine::Text>();
    // Four different channel values, with an alpha that is neither 0 nor 1, let the checks below
    // tell a change of alpha alone from a change of the whole colour.
    image->colour = {0.2f, 0.4f, 0.6f, 0.8f};

    game.Panel().BtnHide();
    EXPECT_TRUE(game.Panel().hidden());
    // The hide button sits beside this object, not under it, so switching it off leaves the button
    // able to bring the panel back.
    EXPECT_FALSE(game.world.Find("/Level/Debug/Hideable")->activeSelf());
    EXPECT_EQ(image->colour.a, 0.0f);
    EXPECT_EQ(label->colour.a, 0.0f);
    EXPECT_EQ(image->colour.g, 0.4f);

    game.Panel().BtnHide();
    EXPECT_FALSE(game.Panel().hidden());
    EXPECT_TRUE(game.world.Find("/Level/Debug/Hideable")->activeSelf());
    // Showing the panel sets full opacity; it does not bring back the 0.8 the image had before
    // hiding.
    EXPECT_EQ(image->colour.a, 1.0f);
    EXPECT_EQ(label->colour.a, 1.0f);
}

}  // namespace
