// Tests of the greedy bot tapping a drifting reward, and the timeline showing its coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/BotInput.h"
#include "app/GreedyPolicy.h"
#include "app/Launch.h"
#include "app/SimObserver.h"
#include "engine/world/World.h"
#include "tests/support/TestWorld.h"

namespace {

// The living test island lets its floating reward drift by within 16 s of the start, paying 40
// coins; the greedy player taps it as it crosses, and the timeline shows the tap with its coins.
TEST(GreedyFloatingRewardTest, TheBotTapsADriftingRewardAndTheTimelineShowsItsCoins) {
    std::unique_ptr<engine::World> world =
        Launch({ISLAND_ASSET_DIR, std::nullopt, "tests/LivingIsland", 11});
    ASSERT_TRUE(world);
    SimObserver observer(*world);
    BotInput bot;
    GreedyPolicy greedy;
    world->SetInputSource(&bot);
    const auto tapped = [&observer] {
        return std::find_if(
            observer.events.begin(), observer.events.end(),
            [](const SimObserver::Event& e) { return e.event == "floating_reward_tapped"; });
    };
    for (int frame = 0; frame < 60 * 60 && tapped() == observer.events.end(); ++frame) {
        world->Step(1.0 / 60);
        observer.AfterFrame();
        greedy.AfterFrame(*world, bot);
    }
    ASSERT_NE(tapped(), observer.events.end());
    EXPECT_EQ(tapped()->coins, 40);
    EXPECT_TRUE(testing_support::Complaints(*world).empty());
}

}  // namespace
