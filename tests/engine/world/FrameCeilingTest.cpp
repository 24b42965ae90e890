// However large the time scale, one frame runs a bounded number of physics steps over a bounded
// stretch of game time, and a stop asked for during the physics steps ends them in that frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/world/World.h"

namespace {

class StepCounter : public engine::Behaviour {
    ENGINE_CLASS(StepCounter);

public:
    int steps = 0;
    int stopAfter = -1;

private:
    void EachPhysicsStep() override {
        if (++steps == stopAfter) world().RequestStop();
    }
};

ENGINE_REFLECT(StepCounter) {}

TEST(FrameCeilingTest, AnyTimeScaleRunsAtMostASecondOfGameTimeAFrame) {
    const struct {
        float scale;
        float applied;
        int steps;  // in one headless frame
    } cases[] = {{1, 1, 1},
                 {20, 20, 20},
                 {1e9f, engine::Time::kMaximumTimeScale, 50},
                 {std::numeric_limits<float>::max(), engine::Time::kMaximumTimeScale, 50},
                 {std::numeric_limits<float>::infinity(), engine::Time::kMaximumTimeScale, 50},
                 {std::numeric_limits<float>::quiet_NaN(), 0, 0},
                 {-4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        engine::World world;
        auto& counter = world.CreateObject("Counter").AddComponent<StepCounter>();
        world.time().SetTimeScale(c.scale);
        EXPECT_EQ(world.time().timeScale(), c.applied);
        world.Step(world.time().fixedStep());
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_LE(world.time().deltaTime(), engine::Time::kMaximumScaledDelta);
        world.Step(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(world.time().unscaledDeltaTime(), 0.0f) << "a NaN frame time counts as none";
    }
}

TEST(FrameCeilingTest, AStopAskedForDuringThePhysicsStepsEndsThemInThatFrame) {
    engine::World world;
    auto& counter = world.CreateObject("Counter").AddComponent<StepCounter>();
    counter.stopAfter = 3;
    world.time().SetTimeScale(engine::Time::kMaximumTimeScale);
    world.Step(1.0 / 3.0);
    EXPECT_TRUE(world.stopRequested());
    EXPECT_EQ(counter.steps, 3);
}

}  // namespace
