// Tests of the tween phase: its last step lands on the target, linear blends, durations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/TweenPhase.h"

namespace {

struct PhaseCase {
    float advance;
    int steps;  // steps taken until the phase stops running
};

class TweenPhaseSteps : public ::testing::TestWithParam<PhaseCase> {};

// 0.25 lands on 1 exactly, which still runs one more step; 0.3 and 0.7 jump past 1 with no exact
// landing; 0.1 accumulates rounding error in float.
INSTANTIATE_TEST_SUITE_P(Advances, TweenPhaseSteps,
                         ::testing::Values(PhaseCase{0.25f, 5}, PhaseCase{0.3f, 4},
                                           PhaseCase{0.7f, 2}, PhaseCase{0.1f, 10},
                                           PhaseCase{2.0f, 1}));

TEST_P(TweenPhaseSteps, RunsUntilTheParameterPassesOneAndItsLastStepAppliesTheTargetExactly) {
    const glm::vec3 start{1.0f, 0.1f, 1.0f};
    const glm::vec3 target{0.9f, 1.2f, 0.3f};
    ScalePhase phase(start, target);
    EXPECT_EQ(phase.value(), start);
    std::vector<glm::vec3> applied;
    do applied.push_back(phase.Step(GetParam().advance));
    while (phase.running() && applied.size() < 100);

    ASSERT_EQ(static_cast<int>(applied.size()), GetParam().steps);
    EXPECT_EQ(applied.back(), target);
    for (std::size_t i = 1; i < applied.size(); ++i)
        EXPECT_GE(applied[i].y, applied[i - 1].y) << "linear, no overshoot";
}

TEST(TweenPhaseTest, InterpolatesLinearlyComponentByComponentWithNoEasing) {
    AlphaPhase alpha(0.2f, 0.6f);
    EXPECT_FLOAT_EQ(alpha.Step(0.25f), 0.3f);
    EXPECT_FLOAT_EQ(alpha.Step(0.25f), 0.4f);
    ScalePhase scale(glm::vec3(0.0f), glm::vec3(2.0f, -4.0f, 8.0f));
    EXPECT_EQ(scale.Step(0.5f), glm::vec3(1.0f, -2.0f, 4.0f));
    EXPECT_EQ(scale.Step(-2.0f), glm::vec3(0.0f)) << "clamped below too";
}

TEST(TweenPhaseTest, ADurationPhaseMeasuresItsParameterInSecondsAndAZeroDurationJumpsToItsTarget) {
    ScalePhase timed = ScalePhase::OverDuration(glm::vec3(0.0f), glm::vec3(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(timed.Step(0.025f).x, 0.25f);
    EXPECT_FLOAT_EQ(timed.Step(0.05f).x, 0.75f);
    while (timed.running()) timed.Step(0.025f);
    EXPECT_EQ(timed.value(), glm::vec3(1.0f));
    EXPECT_GT(timed.parameter(), 0.1f);

    AlphaPhase instant = AlphaPhase::OverDuration(0.0f, 0.5f, 0.0f);
    EXPECT_EQ(instant.Step(0.0f), 0.5f);
    EXPECT_FALSE(std::isnan(instant.value()));
}

}  // namespace
