// Tests of a station menu's bar: both layers set up, progress eased, snapped when disabled.
#include <gtest/gtest.h>

#include "economy/ProgressBarControl.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

namespace {

// A bar with its two layers, on scaled frames of the fixed step (0.02 s).
class ProgressBarControlTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::Image* middle = nullptr;
    engine::Image* top = nullptr;
    ProgressBarControl* bar = nullptr;

    void SetUp() override {
        engine::GameObject& object = world.CreateObject("Bar");
        middle = &world.CreateObject("Middle", &object.transform()).AddComponent<engine::Image>();
        top = &world.CreateObject("Top", &object.transform()).AddComponent<engine::Image>();
        bar = &object.AddComponent<ProgressBarControl>();
        bar->middleWhiteBar = middle;
        bar->topBar = top;
        Frame();  // so that the frame time is one step
    }
    void Frame() { world.Step(world.time().fixedStep()); }
};

TEST_F(ProgressBarControlTest, SetupFillsBothLayersAtOnce) {
    bar->BarSetup(3, 6, 4);
    EXPECT_FLOAT_EQ(middle->fillAmount, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(top->fillAmount, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(bar->currentDisplayPercentage, 1.0f / 3.0f);

    bar->BarSetup(6, 6, 6);  // a star reached at the top level
    EXPECT_FLOAT_EQ(top->fillAmount, 1.0f);
}

TEST_F(ProgressBarControlTest, ProgressionJumpsTheMiddleLayerAndEasesTheTopOne) {
    bar->BarSetup(0, 4, 0);
    bar->ShowProgression(2, 0.2f);
    EXPECT_FLOAT_EQ(middle->fillAmount, 0.5f);
    EXPECT_NEAR(top->fillAmount, 0.5f * 0.02f / 0.2f, 1e-5f);  // the first step runs at once

    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_GT(top->fillAmount, 0.2f);
    EXPECT_LT(top->fillAmount, 0.5f);

    // A new step starts from what the top layer shows now.
    const float shown = top->fillAmount;
    bar->ShowProgression(3, 0.2f);
    EXPECT_FLOAT_EQ(middle->fillAmount, 0.75f);
    EXPECT_NEAR(top->fillAmount, shown + (0.75f - shown) * 0.1f, 1e-5f);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_FLOAT_EQ(top->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(bar->currentDisplayPercentage, 0.75f);
}

TEST_F(ProgressBarControlTest, DisablingMidFillSnapsToTheTarget) {
    bar->BarSetup(0, 4, 0);
    bar->ShowProgression(1, 0.5f);
    Frame();
    ASSERT_LT(top->fillAmount, 0.25f);

    bar->SetEnabled(false);
    EXPECT_FLOAT_EQ(top->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(middle->fillAmount, 0.25f);
    EXPECT_FALSE(static_cast<bool>(bar->barProgressCoro));
}

TEST_F(ProgressBarControlTest, MaxFilledFillsOnlyTheTopLayer) {
    bar->BarSetup(0, 4, 1);
    bar->SetMaxFilled();
    EXPECT_FLOAT_EQ(top->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(middle->fillAmount, 0.25f);
}

}  // namespace
