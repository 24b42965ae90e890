// The parking motion: the eased path it takes, its exact end pose, and its pause on scaled time.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "core/EaseAndTurn.h"
#include "core/Motion.h"
#include "engine/object/Euler.h"
#include "tests/support/TestWorld.h"

namespace {

class Parker : public engine::Behaviour {
    ENGINE_CLASS(Parker);
};

ENGINE_REFLECT(Parker) {}

class EaseAndTurnTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    Parker& parker = world.CreateObject("Parker").AddComponent<Parker>();
    engine::Transform& body = parker.transform();
    const glm::vec3 from{2, 0, 0};
    const glm::vec3 spot{0, 0, 2};
    const glm::quat facing = engine::EulerToRotation({0, 90, 0});

    void SetUp() override {
        world.Step(0.1);  // past the first frame
        body.SetPosition(from);
    }
    // The transform stores the pose it is given to within float rounding.
    void ExpectPose(glm::vec3 position, glm::quat rotation) {
        EXPECT_LT(glm::distance(body.position(), position), 1e-6f);
        EXPECT_GT(std::abs(glm::dot(body.rotation(), rotation)), 1 - 1e-6f);
    }
    void ExpectPoseAt(float elapsed, float seconds) {
        SCOPED_TRACE(elapsed);
        const float s = motion::SmoothProgress(elapsed, seconds);
        ExpectPose(motion::SlerpPosition(from, spot, s),
                   motion::SlerpRotation(glm::quat(1, 0, 0, 0), facing, s));
    }
};

TEST_F(EaseAndTurnTest, EachFrameTakesOneEasedStepOnScaledTimeAndTheLastLandsExactly) {
    parker.StartRoutine(motion::EaseAndTurn(&parker, spot, facing, 0.4f));
    ExpectPoseAt(0.0f, 0.4f);  // the first step is taken at once
    world.Step(0.1);
    ExpectPoseAt(0.1f, 0.4f);
    world.time().SetTimeScale(0);
    world.Step(0.1);
    ExpectPoseAt(0.1f, 0.4f);  // a pause holds it where it stands
    world.time().SetTimeScale(1);
    world.Step(0.1);
    ExpectPoseAt(0.1f + 0.1f, 0.4f);
    for (int frame = 0; frame < 3; ++frame) world.Step(0.1);
    ExpectPose(spot, facing);
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(EaseAndTurnTest, NoTimeToParkSetsTheEndPoseAtOnce) {
    parker.StartRoutine(motion::EaseAndTurn(&parker, spot, facing, 0.0f));
    ExpectPose(spot, facing);
}

}  // namespace
