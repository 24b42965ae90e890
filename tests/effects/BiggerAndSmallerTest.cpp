// Tests of the scale pulse: a linear swing between its ends, each half one phase long.
#include <algorithm>

#include "effects/BiggerAndSmaller.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class BiggerAndSmallerTest : public effects_testing::EffectTest {
protected:
    BiggerAndSmaller& pulse = Make<BiggerAndSmaller>(glm::vec3(2.0f), "Arrow");

    BiggerAndSmallerTest() {
        // At 1/8 s per frame this advances a quarter of a phase per step, so the fourth step lands
        // exactly on an end.
        pulse.effectSpeed = 2.0f;
        Warm();
    }
};

TEST_F(BiggerAndSmallerTest, SwingsLinearlyBetweenItsEndsAroundTheScaleItWasShownAt) {
    struct Case {
        float targetScale, small, big;
    };
    // The swing is symmetrical about the shown scale of 2: a target of 1.2 gives 2 × 1.2 = 2.4 at
    // the top and 2 - 0.4 = 1.6 at the bottom. A target of 1.0 makes both ends equal, so the arrow
    // stands still.
    for (const Case c : {Case{1.2f, 1.6f, 2.4f}, Case{1.05f, 1.9f, 2.1f}, Case{1.0f, 2.0f, 2.0f}}) {
        pulse.targetScale = c.targetScale;
        Show(pulse);
        float low = ScaleOf(pulse).x, high = low;
        // Each half takes five steps, so 40 frames cover four full swings and both extremes are
        // sampled.
        for (int frame = 0; frame < 40; ++frame) {
            world.Step(kFrame);
            low = std::min(low, ScaleOf(pulse).x);
            high = std::max(high, ScaleOf(pulse).x);
        }
        EXPECT_NEAR(low, c.small, 1e-5f) << c.targetScale;
        EXPECT_NEAR(high, c.big, 1e-5f) << c.targetScale;
        EXPECT_TRUE(Near(pulse.smallScale, glm::vec3(c.small)));
        EXPECT_TRUE(Near(pulse.bigScale, glm::vec3(c.big)));

        // Hiding also prepares the next case, which takes its centre from the scale at showing.
        Show(pulse, false);
        EXPECT_EQ(ScaleOf(pulse), glm::vec3(2.0f)) << "disabling restores the shown scale";
    }
}

TEST_F(BiggerAndSmallerTest, EachHalfOfThePulseTakesOnePhaseLength) {
    pulse.targetScale = 1.2f;
    Show(pulse);
    // The first step runs inside Show(): 1.6 + 0.8 × 0.25 = 1.8.
    EXPECT_TRUE(Near(ScaleOf(pulse), glm::vec3(1.8f)))
        << "from the small end, a quarter of the way up";
    Frames(3);
    EXPECT_TRUE(Near(ScaleOf(pulse), glm::vec3(2.4f)));
    // The first frame takes the step past the end and stays at 2.4; the second starts down, 2.4 -
    // 0.8 × 0.25 = 2.2.
    Frames(2);
    EXPECT_TRUE(Near(ScaleOf(pulse), glm::vec3(2.2f))) << "turned down in the same resume";
}

}  // namespace
