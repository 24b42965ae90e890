// Tests of UI shakes: on real or scaled time, restoring the resting position exactly.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/UiShake.h"
#include "tests/engine/ui/UiScene.h"

namespace {

// Shakes an image's RectTransform and checks how far it swings, which clock it follows and that it
// comes to rest where it began. The fixture's members build on one another in order: the scene,
// the coin in it, then the coin's rect and shaker.
class UiShakeTest : public ::testing::Test {
protected:
    ui_test::UiScene scene;
    engine::GameObject& coin = scene.AddImage("Coin", {10, 20}, {50, 50});
    engine::RectTransform& rect = *coin.GetComponent<engine::RectTransform>();
    engine::UiShake& shaker = coin.AddComponent<engine::UiShake>();
    const glm::vec2 rest{10, 20};

    float LargestSwing(int frames) {
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            scene.Frame({});
            // Sampled after each frame, as the position between frames is never drawn.
            largest = std::max(largest, glm::length(rect.anchoredPosition - rest));
        }
        return largest;
    }
};

TEST_F(UiShakeTest, ShakesOnRealTimeAndRestoresTheRestingPositionExactly) {
    scene.world.time().SetTimeScale(0);  // paused: a real-time shake still plays
    shaker.Shake(0.3f, 15);
    const float swing = LargestSwing(10);
    EXPECT_GT(swing, 3.0f);
    // Each axis may swing by up to 15, so the diagonal may reach 15 * sqrt(2), about 21.2.
    EXPECT_LE(swing, 15.0f * 1.4143f);
    scene.world.Advance(0.2);
    EXPECT_FALSE(shaker.isShaking());
    // Compared exactly, so that repeated shakes cannot add up to a drift.
    EXPECT_EQ(rect.anchoredPosition, rest);
}

TEST_F(UiShakeTest, ShakingAgainKeepsTheRestAndDisablingRestores) {
    shaker.Shake(1, 15);
    LargestSwing(3);
    // Taking the current position as the new rest here would leave the coin displaced for good.
    shaker.Shake(1, 15);  // from a swung position
    LargestSwing(3);
    shaker.SetEnabled(false);
    EXPECT_EQ(rect.anchoredPosition, rest);
    EXPECT_FALSE(shaker.isShaking());
}

TEST_F(UiShakeTest, OnScaledTimeAPauseHoldsTheShake) {
    shaker.scaledTime = true;
    scene.world.time().SetTimeScale(0);
    shaker.Shake(0.1f, 15);
    // Not even the call to Shake may move the coin while scaled time stands still.
    EXPECT_EQ(LargestSwing(20), 0.0f);
    EXPECT_TRUE(shaker.isShaking());
    scene.world.time().SetTimeScale(1);
    scene.world.Advance(0.2);
    EXPECT_FALSE(shaker.isShaking());
    EXPECT_EQ(rect.anchoredPosition, rest);
}

TEST_F(UiShakeTest, TheRoutineEndsWithTheShake) {
    shaker.StartRoutine(engine::UiShake::Run(&shaker, 0.1f, 5));
    EXPECT_TRUE(shaker.isShaking());
    scene.world.Advance(0.2);
    // The routine must not outlive the shake it waits for.
    EXPECT_EQ(scene.world.scheduler().liveRoutines(), 0u);
    EXPECT_EQ(rect.anchoredPosition, rest);
}

}  // namespace
