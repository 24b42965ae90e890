// Tests of routines: when each wait resumes, time scale, awaiting children and stopping.
#include <gtest/gtest.h>

#include <utility>

#include "tests/support/TestWorld.h"

namespace {

// Runs coroutines on a Runner behaviour in a world stepped by hand and checks when each wait
// resumes. StartRoutine runs a routine up to its first wait; stepping the world does the rest, and
// what happened is read from the log in `steps`. EachFrame and Frames share a flag that shows
// whether the frame hook ran before a resume. A Tracked local reports through its destructor that
// a coroutine's frame was freed. Delayed calls go by method name instead, through the reflected
// Tick.
struct Tracked {
    bool* destroyed;
    ~Tracked() { *destroyed = true; }
};

// A behaviour whose routines write what they do to `steps`.
class Runner : public engine::Behaviour {
    ENGINE_CLASS(Runner);

public:
    std::vector<std::string> steps;
    int calls = 0;
    // Set by EachFrame and cleared at each resume in Frames, so "frame after hook" means the hook
    // has run since the previous resume.
    bool frameHookSeen = false;

    engine::Routine Frames(int count) {
        steps.push_back("start");
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame{};
            steps.push_back(frameHookSeen ? "frame after hook" : "frame");
            frameHookSeen = false;
        }
    }
    engine::Routine EndOfFrame() {
        co_await engine::EndOfFrame{};
        steps.push_back("end of frame " + std::to_string(world().time().frameCount()));
    }
    engine::Routine Wait(double seconds, bool real) {
        if (real) co_await engine::RealSeconds{seconds};
        else co_await engine::Seconds{seconds};
        steps.push_back(real ? "real" : "scaled");
    }
    engine::Routine Physics() {
        co_await engine::PhysicsStep{};
        steps.push_back("physics");
    }
    engine::Routine Child() {
        co_await engine::NextFrame{};
        steps.push_back("child done");
    }
    engine::Routine Parent() {
        // The child runs to its first wait inside StartRoutine; only then does the parent suspend
        // on the handle.
        co_await StartRoutine(Child());
        steps.push_back("parent resumed in frame " + std::to_string(world().time().frameCount()));
    }
    // NOLINTNEXTLINE(readability-non-const-parameter): Tracked sets it when the frame goes
    engine::Routine Holding(bool* destroyed) {
        // The loop never ends, so this destructor can run only when the coroutine's frame is
        // destroyed from outside.
        Tracked tracked{destroyed};
        for (;;) co_await engine::NextFrame{};
    }
    engine::Routine Failing() {
        // Waiting first makes the throw happen while the world is stepping, not inside
        // StartRoutine.
        co_await engine::NextFrame{};
        throw engine::Fault("routine failed");
    }
    void Tick() { ++calls; }
    bool startFromHook = false;

private:
    void EachFrame() override {
        frameHookSeen = true;
        // The flag is cleared as it is read, so the hook starts one routine and not one in every
        // frame.
        if (std::exchange(startFromHook, false)) StartRoutine(Frames(1));
    }
};

// Invoke and its relatives look methods up by this name; one that is not registered here makes
// Invoke throw.
ENGINE_REFLECT(Runner) { r.Method("Tick", &Runner::Tick); }

class RoutineTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    Runner& runner = world.CreateObject("Runner").AddComponent<Runner>();
    void SetUp() override { world.Step(0.02); }  // past the first frame
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndNextFrameResumesAfterTheFrameHooks) {
    runner.StartRoutine(runner.Frames(2));
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"start"}));
    // One frame more than the routine waits for, which would show up as an extra entry if it
    // resumed too often.
    world.AdvanceFrames(3);
    EXPECT_EQ(runner.steps,
              (std::vector<std::string>{"start", "frame after hook", "frame after hook"}));
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, ANextFrameWaitBegunInAFrameHookResumesInTheNextFrameNotThisOne) {
    runner.startFromHook = true;
    // The hook starts the routine in the middle of this step, before waiting routines are resumed.
    // The new wait must sit that round out, so only "start" is logged.
    world.Step(0.02);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"start"}));
    world.Step(0.02);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"start", "frame after hook"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    runner.StartRoutine(runner.EndOfFrame());
    world.Step(0.02);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"end of frame " +
                                                      std::to_string(world.time().frameCount())}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsGoOn) {
    runner.StartRoutine(runner.Wait(0.1, false));
    runner.StartRoutine(runner.Wait(0.1, true));
    world.time().SetTimeScale(0);
    // 0.2 s pass in real time, enough for the real wait, while scaled time stands still.
    world.AdvanceFrames(10);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"real"}));
    world.time().SetTimeScale(1);
    world.AdvanceFrames(4);
    EXPECT_EQ(runner.steps.size(), 1u);  // 0.08 s of scaled time so far
    world.AdvanceFrames(1);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, PhysicsStepWaitsStopAtTimeScaleZero) {
    runner.StartRoutine(runner.Physics());
    world.time().SetTimeScale(0);
    world.AdvanceFrames(3);
    EXPECT_TRUE(runner.steps.empty());
    world.time().SetTimeScale(1);
    // A single step of 0.02 s is enough to bring a physics step once time runs again.
    world.Step(0.02);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"physics"}));
}

TEST_F(RoutineTest, AParentAwaitingAChildResumesInTheStepTheChildEnds) {
    runner.StartRoutine(runner.Parent());
    world.Step(0.02);
    std::string frame = std::to_string(world.time().frameCount());
    EXPECT_EQ(runner.steps,
              (std::vector<std::string>{"child done", "parent resumed in frame " + frame}));
}

TEST_F(RoutineTest, StoppingFreesTheFrameAndStopsTheAwaitingParent) {
    bool destroyed = false;
    engine::RoutineHandle holding = runner.StartRoutine(runner.Holding(&destroyed));
    world.AdvanceFrames(2);
    runner.StopRoutine(holding);
    // Checked without another step: stopping frees the frame at once.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(world.scheduler().IsRunning(holding));

    runner.StartRoutine(runner.Parent());
    // The parent and the child it awaits count as one routine each, and stopping all must end
    // both, so neither writes its line.
    EXPECT_EQ(world.scheduler().liveRoutines(), 2u);
    runner.StopAllRoutines();
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
    world.AdvanceFrames(2);
    EXPECT_TRUE(runner.steps.empty());
}

TEST_F(RoutineTest, DisablingDeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    for (int way = 0; way < 3; ++way) {
        bool destroyed = false;
        Runner& owner = world.CreateObject("Owner").AddComponent<Runner>();
        owner.StartRoutine(owner.Holding(&destroyed));
        if (way == 0) owner.SetEnabled(false);
        if (way == 1) owner.gameObject().SetActive(false);
        if (way == 2) world.Destroy(owner.gameObject());
        // The check follows a full step, so an ending that takes effect only later in the frame
        // also counts.
        world.Step(0.02);
        EXPECT_TRUE(destroyed) << "way " << way;
    }
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, AFaultEndsTheRoutineAndIsLogged) {
    runner.StartRoutine(runner.Failing());
    // The exception must not escape from stepping the world; it becomes an entry in faults()
    // instead.
    world.AdvanceFrames(2);
    ASSERT_EQ(world.faults().size(), 1u);
    EXPECT_EQ(world.faults()[0].hook, "routine");
    EXPECT_EQ(world.faults()[0].message, "routine failed");
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnScaledTimeUntilCancelled) {
    runner.Invoke("Tick", 0.05f);
    // The first number is the delay before the first call, the second the interval between calls.
    runner.InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(runner.IsInvoking("Tick"));
    world.AdvanceFrames(3);  // 0.06 s
    EXPECT_EQ(runner.calls, 1);
    world.time().SetTimeScale(0);
    // 0.4 s of frames at time scale zero would be time for several repeats, yet none may come due.
    world.AdvanceFrames(20);
    EXPECT_EQ(runner.calls, 1);
    world.time().SetTimeScale(1);
    world.AdvanceFrames(12);  // 0.30 s: repeats at 0.1, 0.2, 0.3
    EXPECT_EQ(runner.calls, 4);
    runner.CancelInvoke("Tick");
    world.AdvanceFrames(10);
    EXPECT_EQ(runner.calls, 4);
    // An unknown name fails at the call itself, not when the delay has passed.
    EXPECT_THROW(runner.Invoke("NoSuchMethod", 1), engine::Fault);
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirBehaviour) {
    runner.InvokeRepeating("Tick", 0.02f, 0.02f);
    world.Destroy(runner.gameObject());
    // The first call would be due after one frame. From here only the world is asked, since
    // `runner` refers to a destroyed behaviour.
    world.AdvanceFrames(5);
    EXPECT_TRUE(world.faults().empty());
}

}  // namespace
