// Tests of the pop-up effect: its real delay, the pop round the base, and disabling mid-pop.
#include "effects/UIPopUpEffect.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class UIPopUpEffectTest : public effects_testing::EffectTest {
protected:
    UIPopUpEffect& pop = Make<UIPopUpEffect>(glm::vec3(2.0f), "Panel");

    UIPopUpEffectTest() {
        pop.effectSpeed = 4.0f;  // half a phase per frame
        Warm();
    }
};

TEST_F(UIPopUpEffectTest, WaitsItsRealDelayAtTheBaseThenPopsAroundItAndEndsExactlyThere) {
    pop.withDelay = true;
    // Two frames of 1/8 s. They pass even though the time scale is 0, because the delay counts
    // real time.
    pop.delayTime = 0.25f;
    // Replaces the fixture's speed: now a quarter of a phase per frame.
    pop.effectSpeed = 2.0f;
    world.time().SetTimeScale(0.0f);
    Show(pop);
    Frames(1);
    EXPECT_EQ(ScaleOf(pop), glm::vec3(2.0f)) << "shows at its base during the delay";
    Frames(1);
    // The pop climbs from 1.9 to 2.1, so two quarter steps give 1.9 + 0.2 × 0.5 = 2.0. That equals
    // the base although the pop is already moving.
    EXPECT_TRUE(Near(ScaleOf(pop), glm::vec3(2.0f)))
        << "two steps in the frame the delay ends: half way up";
    Frames(3);
    EXPECT_TRUE(Near(ScaleOf(pop), glm::vec3(2.1f)));
    Frames(10);
    EXPECT_EQ(ScaleOf(pop), glm::vec3(2.0f));
}

TEST_F(UIPopUpEffectTest, DisabledMidPopItKeepsItsScaleAndTheNextPopCentresOnIt) {
    Show(pop);
    // Show() takes the first half phase and this frame the second, which stops the pop at its top
    // of 2.1.
    Frames(1);
    ASSERT_TRUE(Near(ScaleOf(pop), glm::vec3(2.1f)));
    Show(pop, false);
    Frames(3);
    EXPECT_TRUE(Near(ScaleOf(pop), glm::vec3(2.1f)));
    Show(pop);
    Frames(6);
    // The base is read again on each enable, so the second pop ends at 2.1 and not at the original
    // 2. Zero tolerance demands an exact landing.
    EXPECT_TRUE(Near(ScaleOf(pop), glm::vec3(2.1f), 0.0f));
}

}  // namespace
