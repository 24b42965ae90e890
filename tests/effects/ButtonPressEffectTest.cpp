// Tests of the button squash: from the current scale to unit size, restarts and disabling.
#include "effects/ButtonPressEffect.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class ButtonPressEffectTest : public effects_testing::EffectTest {
protected:
    ButtonPressEffect& button = Make<ButtonPressEffect>(glm::vec3(2.0f), "BuyButton");
    const glm::vec3 unit{1.0f}, tall{0.9f, 1.2f, 0.9f};

    ButtonPressEffectTest() {
        button.speed = 2.0f;
        // Showing the button does not start a press, so the tests begin with it at scale 2 and
        // idle.
        Show(button);
        Warm();
    }
};

TEST_F(ButtonPressEffectTest, APressSquashesFromTheCurrentScaleAndAlwaysEndsAtUnitSize) {
    button.StartPressedEffect();
    EXPECT_TRUE(button.isInEffect);
    // The call takes the first step itself: x goes from 2 to 2 - 1.1 × 0.25 = 1.725.
    EXPECT_TRUE(Near(ScaleOf(button), glm::vec3(2.0f) + (tall - glm::vec3(2.0f)) * 0.25f));
    // Three phases of five steps make 15 steps. The call took one and 14 frames take the rest; the
    // 15th frame lets the routine run on and clear isInEffect.
    Frames(15);
    EXPECT_EQ(ScaleOf(button), unit);
    EXPECT_FALSE(button.isInEffect);
}

TEST_F(ButtonPressEffectTest, ASecondPressRestartsFromUnitSizeInsteadOfStacking) {
    button.StartPressedEffect();
    Frames(7);
    button.StartPressedEffect();
    // The restart first puts the scale back to unit size. Starting from wherever the first press
    // had got to would give another value here.
    EXPECT_TRUE(Near(ScaleOf(button), unit + (tall - unit) * 0.25f));
    Frames(14);
    EXPECT_TRUE(button.isInEffect) << "the restarted press has a frame to go";
    Frames(1);
    EXPECT_EQ(ScaleOf(button), unit);
    EXPECT_FALSE(button.isInEffect);
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u)
        << "the first press was stopped, not left running";
}

TEST_F(ButtonPressEffectTest, DisablingMidPressLeavesTheButtonAtUnitSizeAndTheNextPressStillWorks) {
    button.StartPressedEffect();
    Frames(6);
    Show(button, false);
    EXPECT_EQ(ScaleOf(button), unit);
    // Disabling stops the routine before it can clear the flag. A set flag therefore does not
    // prove that a press is running, and the next press must not be refused because of it.
    EXPECT_TRUE(button.isInEffect);
    Show(button);
    button.StartPressedEffect();
    Frames(15);
    EXPECT_EQ(ScaleOf(button), unit);
    EXPECT_FALSE(button.isInEffect);
}

}  // namespace
