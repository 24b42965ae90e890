// Tests of the loading screen: the level held back until the bar has run, each island opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/DataManager.h"
#include "state/Loading.h"
#include "tests/support/TestWorld.h"

namespace {

using Values = engine::PrefsStore::Values;

// The loading screen opened over a live DataManager whose saved level is `savedLevel`.
struct LoadingScreen {
    engine::World world;
    double openedAt = 0;

    LoadingScreen(const char* assetDir, int savedLevel)
        : world(testing_support::TestSettings(assetDir)) {
        world.SetPrefs(std::make_unique<engine::MemoryPrefsStore>(
            world.log(), Values{{"buildLvIndex", savedLevel}}));
        world.CreateObject("DataManager").AddComponent<DataManager>();
        EXPECT_TRUE(world.scenes().LoadNow("Loading").empty());
        openedAt = world.time().time();
    }
    // Runs frames until a level replaced the loading screen; the scaled seconds that took, or
    // -1 when it did not happen within `seconds`.
    double RunUntilLevel(double seconds) {
        const bool left = testing_support::RunUntil(
            world, [&] { return world.scenes().activeSceneName() != "Loading"; },
            static_cast<int>(seconds / world.time().fixedStep()));
        return left ? world.time().time() - openedAt : -1;
    }
};

TEST(LoadingTest, HoldsTheLoadedLevelBackUntilTheBarHasRunThenActivatesIt) {
    LoadingScreen screen(ISLAND_FIXTURE_DIR "/state/flow", 1);
    engine::World& world = screen.world;
    const auto* bar = world.Find("/Bar")->GetComponent<engine::Image>();
    const auto* runner = world.Find("/Runner")->GetComponent<engine::RectTransform>();

    world.Advance(Loading::kStartDelaySeconds + Loading::kBarSeconds / 2);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(runner->anchoredPosition.x, -190.0f + 0.5f * 380.0f, 8.0f);
    EXPECT_EQ(runner->anchoredPosition.y, 7.0f) << "the figure runs along x only";

    world.Advance(Loading::kBarSeconds / 2 + Loading::kHoldSeconds - 0.1);
    EXPECT_EQ(world.scenes().activeSceneName(), "Loading") << "the level is ready but held back";
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(runner->anchoredPosition.x, -190.0f + 380.0f);

    const double took = screen.RunUntilLevel(1);
    EXPECT_GE(took, 4.0 - 1e-6);
    EXPECT_EQ(world.scenes().activeSceneName(), "GameScene");
    EXPECT_EQ(world.Find("/Loading"), nullptr);
}

TEST(LoadingTest, OpensTheMarketForIdTwoAndTheGameSceneForAnyOther) {
    const struct {
        int id;
        const char* scene;
    } cases[] = {{2, "MarketScene"}, {1, "GameScene"}, {3, "GameScene"}};
    for (const auto& c : cases) {
        LoadingScreen screen(ISLAND_FIXTURE_DIR "/state/flow", 1);
        screen.world.AdvanceFrames(1);  // its first frame starts on the saved level, id 1
        screen.world.Find("/Loading")->GetComponent<Loading>()->LoadScene(c.id);
        screen.openedAt = screen.world.time().time();
        EXPECT_GE(screen.RunUntilLevel(6), 4.0 - 1e-6) << "id " << c.id;
        EXPECT_EQ(screen.world.scenes().activeSceneName(), c.scene) << "id " << c.id;
    }
}

// The shipped loading screen opens both shipped islands.
TEST(LoadingOnShippedAssetsTest, OpensEachIslandOfTheBuildList) {
    for (const auto& [id, scene] : {std::pair{1, "GameScene"}, std::pair{2, "MarketScene"}}) {
        LoadingScreen screen(ISLAND_ASSET_DIR, 1);
        screen.world.AdvanceFrames(1);
        screen.world.Find("/Loading")->GetComponent<Loading>()->LoadScene(id);
        screen.openedAt = screen.world.time().time();
        EXPECT_GE(screen.RunUntilLevel(6), 4.0 - 1e-6) << scene;
        EXPECT_EQ(screen.world.scenes().activeSceneName(), scene);
    }
}

}  // namespace
