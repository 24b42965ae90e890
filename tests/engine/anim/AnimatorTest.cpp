// Tests of the animation controller: triggers, bools, Any transitions, state time and warnings.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatorState;
using engine::AnimatorTransition;

// A worker-like controller: triggers move between Idle and Walk from any state, a bool moves
// between Idle and Run, and Tap plays once from Idle and returns at its end.
class AnimatorTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    // Must follow world, which MakeAnimator() uses to create the object.
    engine::Animator& animator = MakeAnimator();

    engine::Animator& MakeAnimator() {
        engine::GameObject& object = world.CreateObject("Worker");
        // Kept inactive while the tables are filled, so the animator is enabled only when its
        // parameters, states and transitions are complete.
        object.SetActive(false);
        auto& a = object.AddComponent<engine::Animator>();
        a.triggers = {"Walk", "Idle", "Tap"};
        a.bools = {"Moving"};
        // Tap has no clip, so it carries its own length of 0.5 s and does not loop. That gives its
        // exit transition an end to wait for.
        a.states = {AnimatorState{"Idle", "idle"}, AnimatorState{"Walk", "walk"},
                    AnimatorState{"Run", "run"}, AnimatorState{"Tap", "", 0.5f, false}};
        AnimatorTransition toWalk{.from = "Any", .to = "Walk", .trigger = "Walk"};
        AnimatorTransition toIdle{.from = "Any", .to = "Idle", .trigger = "Idle"};
        AnimatorTransition tap{.from = "Idle", .to = "Tap", .trigger = "Tap"};
        // Needs no parameter: it fires when the state has played to its end.
        AnimatorTransition tapDone{.from = "Tap", .to = "Idle", .hasExitTime = true};
        // This transition and the next test the same bool for opposite values, so the bool alone
        // decides between Idle and Run.
        AnimatorTransition run{
            .from = "Idle", .to = "Run", .boolName = "Moving", .boolValue = true};
        AnimatorTransition stop{
            .from = "Run", .to = "Idle", .boolName = "Moving", .boolValue = false};
        a.transitions = {toWalk, toIdle, tap, tapDone, run, stop};
        object.SetActive(true);
        return a;
    }
};

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesIt) {
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetTrigger("Walk");
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_EQ(animator.currentClip(), "walk");
    EXPECT_FALSE(animator.GetTrigger("Walk"));

    // The transition on Tap starts from Idle only, so the trigger stays pending for all ten
    // frames.
    animator.SetTrigger("Tap");  // nothing leaves Walk through Tap
    world.AdvanceFrames(10);
    EXPECT_TRUE(animator.GetTrigger("Tap"));
    EXPECT_EQ(animator.currentState(), "Walk");

    // Two triggers are now pending. The first frame uses Idle to leave Walk, and the next uses the
    // old Tap from the state just reached.
    animator.SetTrigger("Idle");
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Idle");  // one transition per frame
    EXPECT_TRUE(animator.GetTrigger("Tap"));
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Tap");
    EXPECT_FALSE(animator.GetTrigger("Tap"));
    // Reports the trigger that was set last, not the one used last, which was Tap.
    EXPECT_EQ(animator.lastTrigger(), "Idle");
    // Counts calls to SetTrigger, so staying pending over many frames still counts as one.
    EXPECT_EQ(animator.triggerCount("Tap"), 1);
}

TEST_F(AnimatorTest, ResetTriggerClearsAPendingTrigger) {
    animator.SetTrigger("Walk");
    world.Step(0.02);
    // Set while in Walk, where nothing uses it, so that only ResetTrigger can clear it.
    animator.SetTrigger("Tap");
    animator.ResetTrigger("Tap");
    EXPECT_FALSE(animator.GetTrigger("Tap"));
    animator.SetTrigger("Idle");
    // Three frames are enough for a leftover Tap to fire after the return to Idle, as it does in
    // the test above.
    world.AdvanceFrames(3);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, ABoolHoldsItsTransitionBothWays) {
    animator.SetBool("Moving", true);
    EXPECT_TRUE(animator.GetBool("Moving"));
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Run");
    // Unlike a trigger, a bool is not used up by its transition, and Run is left only when the
    // value changes.
    world.AdvanceFrames(5);
    EXPECT_EQ(animator.currentState(), "Run");
    animator.SetBool("Moving", false);
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnAnyTransitionIntoTheCurrentStateRestartsItOnlyThroughATrigger) {
    animator.SetTrigger("Walk");
    // Lets time build up in Walk, so that the return to zero below proves a restart.
    world.AdvanceFrames(6);
    EXPECT_GT(animator.stateTime(), 0.0);
    animator.SetTrigger("Walk");  // set twice, as a scripted walk does
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Walk");
    // The frame that makes the transition adds no time to the state it enters.
    EXPECT_EQ(animator.stateTime(), 0.0);
    EXPECT_FALSE(animator.GetTrigger("Walk"));
}

TEST_F(AnimatorTest, StateTimeFollowsSpeedAndStopsAtSpeedOrTimeScaleZero) {
    animator.SetTrigger("Tap");
    world.Step(0.02);
    ASSERT_EQ(animator.currentState(), "Tap");

    // Speed is set to zero first and the time scale later, with speed back at 1 in between, so
    // that each is shown to stop the state by itself.
    animator.speed = 0;
    world.Advance(1.0);
    EXPECT_EQ(animator.stateTime(), 0.0);
    animator.speed = 1;
    world.time().SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(animator.stateTime(), 0.0);
    EXPECT_EQ(animator.currentState(), "Tap");

    world.time().SetTimeScale(1);
    animator.speed = 2;  // the 0.5 s state passes in 0.25 s
    // 12 frames × 0.02 s × speed 2 = 0.48 s, which is 0.96 of the 0.5 s state. One more frame
    // makes 0.52 s, past the end, and the exit transition fires.
    world.AdvanceFrames(12);
    EXPECT_EQ(animator.currentState(), "Tap");
    EXPECT_NEAR(animator.normalizedTime(), 0.96, 1e-5);
    world.Step(0.02);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnUndeclaredParameterIsAWarningNamingTheObject) {
    // Empties the log first, so the warnings found below come from these calls.
    world.log().Clear();
    animator.SetTrigger("Jump");
    animator.SetBool("Flying", true);
    // Reading an undeclared name gives false, and the failed set has not created the parameter.
    EXPECT_FALSE(animator.GetTrigger("Jump"));
    EXPECT_FALSE(animator.GetBool("Flying"));
    EXPECT_TRUE(world.log().Contains("Animator on /Worker: no trigger named \"Jump\""));
    EXPECT_TRUE(world.log().Contains("Animator on /Worker: no bool named \"Flying\""));
}

}  // namespace
