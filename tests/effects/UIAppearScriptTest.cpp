// Tests of the UI appearance: every showing grows from nothing to unit size.
#include "effects/UIAppearScript.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class UIAppearScriptTest : public effects_testing::EffectTest {
protected:
    // A fifth of the 0.1 s growth. A frame of kFrame would finish it in a single step.
    static constexpr double kStep = 0.02;
    UIAppearScript& appear = Make<UIAppearScript>(glm::vec3(3.0f), "Panel");
};

TEST_F(UIAppearScriptTest, EveryAppearanceGrowsFromNothingToUnitSizeInATenthOfASecond) {
    // Used in place of Warm(), so the step taken inside Show() reads 0.02 s and gives 0.02 / 0.1 =
    // 0.2.
    world.Step(kStep);
    Show(appear);
    EXPECT_TRUE(Near(ScaleOf(appear), glm::vec3(0.2f))) << "from zero, not from the authored scale";
    Frames(4, kStep);
    EXPECT_TRUE(Near(ScaleOf(appear), glm::vec3(1.0f)));
    // Five steps reach about 1; the extra frames carry the phase past its end, which sets the
    // exact target and ends the routine.
    Frames(2, kStep);
    EXPECT_EQ(ScaleOf(appear), glm::vec3(1.0f));
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);

    Show(appear, false);
    EXPECT_EQ(ScaleOf(appear), glm::vec3(0.0f));
    Show(appear);
    EXPECT_TRUE(Near(ScaleOf(appear), glm::vec3(0.2f)));
    Frames(2, kStep);
    Show(appear, false);
    EXPECT_EQ(ScaleOf(appear), glm::vec3(0.0f)) << "hidden mid-growth";
}

}  // namespace
