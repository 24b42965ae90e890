// Tests of the UI bounce: its mode picked by flags, intervals, authored scales and stopping.
#include <algorithm>

#include "effects/UIBoune.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class UIBouneTest : public effects_testing::EffectTest {
protected:
    UIBoune& bounce = Make<UIBoune>(glm::vec3(1.0f), "Badge");
    // Has to be declared after bounce, because its initialiser writes to bounce.lightRay and
    // members are initialised in declaration order.
    engine::GameObject& lightRay = MakeLightRay();

    engine::GameObject& MakeLightRay() {
        engine::GameObject& ray = world.CreateObject("LightRay");
        // Starts hidden, so a visible ray later on must have been switched on by the effect.
        ray.SetActive(false);
        bounce.lightRay = ray;
        return ray;
    }
};

TEST_F(UIBouneTest, OnlyTheFirstFlagInPrecedenceOrderPicksTheMode) {
    struct Case {
        bool stable, keep, interval;
        glm::vec3 firstStep;  // the scale after the enable's own step, one frame of 1/8 s in
        bool rayShown;
    };
    const glm::vec3 grow{1.01875f};  // steady: 1.5 × 1/8 of the way to 1.1
    const glm::vec3 tall{1.0f - 0.04375f, 1.0875f,
                         1.0f - 0.04375f};              // continuous: 3.5 × 1/8 to (0.9, 1.2, 0.9)
    const glm::vec3 entrance{0.925f, 1.1875f, 0.925f};  // entrance: 6 × 1/8 to (0.9, 1.25, 0.9)
    // The first three rows set several flags at once to prove the order: steady wins over
    // continuous, and continuous over interval. With no flag set the entrance plays.
    const Case cases[] = {
        {true, true, true, grow, false},        {true, false, true, grow, false},
        {false, true, true, tall, true},        {false, false, true, glm::vec3(1.0f), false},
        {false, false, false, entrance, false},
    };
    // One second of waiting keeps the interval case at unit size on its first step, which tells it
    // apart from the modes that move at once.
    bounce.interval = 1;
    Warm();
    for (const Case& c : cases) {
        bounce.stableBiggerSmaller = c.stable;
        bounce.keepBounding = c.keep;
        bounce.intervalBouncing = c.interval;
        Show(bounce);
        EXPECT_TRUE(Near(ScaleOf(bounce), c.firstStep)) << c.stable << c.keep << c.interval;
        EXPECT_EQ(lightRay.activeSelf(), c.rayShown) << c.stable << c.keep << c.interval;
        // Hiding has to restore both the scale and the ray, or one mode would leak into the next
        // row.
        Show(bounce, false);
        EXPECT_EQ(ScaleOf(bounce), glm::vec3(1.0f));
        EXPECT_FALSE(lightRay.activeSelf());
    }
}

TEST_F(UIBouneTest, IntervalZeroStartsANewDoubleBounceEveryFrame) {
    bounce.intervalBouncing = true;
    bounce.interval = 0;
    Show(bounce);
    // Counted after enabling, so the routines of the interval loop itself are left out of the
    // growth measured below.
    const std::size_t waiting = world.scheduler().liveRoutines();
    constexpr double kStep = 0.02;
    for (int frame = 1; frame <= 10; ++frame) {
        world.Step(kStep);
        // Each frame adds one routine and none has ended yet, as ten frames last only 0.2 s.
        // Bounces therefore overlap instead of waiting for each other.
        EXPECT_EQ(world.scheduler().liveRoutines(), waiting + static_cast<std::size_t>(frame));
    }
    Show(bounce, false);
    // Disabling must stop the overlapping bounces as well as the loop that starts them.
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
    EXPECT_EQ(ScaleOf(bounce), glm::vec3(1.0f));
}

TEST_F(UIBouneTest, AnElementAuthoredLargerSettlesAtUnitSizeButBouncesAroundItsOwnScale) {
    UIBoune& badge = Make<UIBoune>(glm::vec3(2.0f), "BigBadge");
    Show(badge);
    // The authored scale is stored on enabling, before the entrance changes it.
    EXPECT_EQ(badge.startScale, glm::vec3(2.0f));
    world.Advance(0.75);
    EXPECT_EQ(ScaleOf(badge), glm::vec3(1.0f)) << "the entrance settles at unit size";
    // This brings the total to 3.25 s. The 3 s rest begins only after the entrance, so it is still
    // going on.
    world.Advance(2.5);
    EXPECT_EQ(ScaleOf(badge), glm::vec3(1.0f)) << "resting 3 s";
    float low = 2.0f, high = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        // Short frames follow the swing closely, and the phases land exactly on their ends, so the
        // extremes can be compared tightly.
        world.Step(world.time().fixedStep());
        low = std::min(low, ScaleOf(badge).x);
        high = std::max(high, ScaleOf(badge).x);
    }
    EXPECT_EQ(high, 2.0f) << "the periodic bounce swings between its own scale and the squash";
    EXPECT_NEAR(low, 0.9f, 1e-6f);

    Show(badge, false);
    Show(badge);
    // The first step heads from 2 towards the 0.9 squash. Had it started from the settled unit
    // size, x would be below 1.
    EXPECT_GT(ScaleOf(badge).x, 1.8f) << "a re-enable restores its own scale before the entrance";
}

TEST_F(UIBouneTest, StopHidesTheRayResetsTheScaleAndKeepsTheElementStill) {
    bounce.keepBounding = true;
    Show(bounce);
    // Stops the clock part of the way through the continuous bounce, so that Stop() has a running
    // routine and a visible ray to deal with.
    world.Advance(0.3);
    ASSERT_TRUE(lightRay.activeSelf());
    // Stop() disables the component while its object stays active, so the element remains on
    // screen at unit size.
    bounce.Stop();
    EXPECT_FALSE(bounce.enabled());
    EXPECT_FALSE(lightRay.activeSelf());
    world.Advance(1.0);
    EXPECT_EQ(ScaleOf(bounce), glm::vec3(1.0f));
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

}  // namespace
