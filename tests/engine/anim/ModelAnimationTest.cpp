// Tests of models following their Animator: clips, cross-fades, frozen poses and rest poses.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/render/Model.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimatorState;
using engine::AnimatorTransition;

// A worker whose controller sits on the root and whose body model is a child: the model plays
// the clip of the controller's state, at its speed times the state's.
class ModelAnimationTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::GameObject& worker = world.CreateObject("Worker");
    engine::Animator& animator = MakeAnimator();
    engine::Model& body = MakeModel();

    engine::Animator& MakeAnimator() {
        worker.SetActive(false);
        auto& a = worker.AddComponent<engine::Animator>();
        a.bools = {"Carrying"};
        a.speed = 2;
        a.states = {AnimatorState{.name = "Walk", .clip = "walk"},
                    AnimatorState{.name = "CarryWalk", .clip = "carry-walk", .speed = 0.5f}};
        a.transitions = {
            AnimatorTransition{.from = "Walk", .to = "CarryWalk", .boolName = "Carrying"}};
        return a;
    }
    engine::Model& MakeModel() {
        auto& m = world.CreateObject("Body", &worker.transform()).AddComponent<engine::Model>();
        m.crossFade = 0.2f;
        worker.SetActive(true);
        return m;
    }
};

TEST_F(ModelAnimationTest, TheModelPlaysItsAnimatorsClipAndCrossFadesOnAChangeOfState) {
    world.AdvanceFrames(10);
    const float frame = world.time().deltaTime();
    EXPECT_EQ(body.clip(), "walk");
    EXPECT_NEAR(body.clipTime(), 10 * frame * 2, 1e-4f);
    EXPECT_FLOAT_EQ(body.fade(), 1);

    animator.SetBool("Carrying", true);
    world.AdvanceFrames(1);  // the state changes and the model follows in the same frame
    EXPECT_EQ(body.clip(), "carry-walk");
    EXPECT_EQ(body.previousClip(), "walk");
    EXPECT_NEAR(body.clipTime(), frame, 1e-4f);  // 2 x 0.5
    EXPECT_NEAR(body.previousClipTime(), 21 * frame,
                1e-4f);  // the old clip goes on at the new speed
    EXPECT_NEAR(body.fade(), frame / 0.2f, 1e-4f);

    world.AdvanceFrames(10);
    EXPECT_FLOAT_EQ(body.fade(), 1);
    EXPECT_NEAR(body.clipTime(), 11 * frame, 1e-4f);
}

TEST_F(ModelAnimationTest, NoTimeOrNoSpeedFreezesThePose) {
    struct Case {
        const char* what;
        std::function<void()> freeze;
    };
    const Case cases[] = {
        {"Animator speed 0", [this] { animator.speed = 0; }},
        {"time scale 0", [this] { world.time().SetTimeScale(0); }},
        {"Animator disabled", [this] { animator.SetEnabled(false); }},
        {"Model disabled", [this] { body.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animator.speed = 2;
        animator.SetEnabled(true);
        body.SetEnabled(true);
        world.time().SetTimeScale(1);
        world.AdvanceFrames(3);
        c.freeze();
        const float before = body.clipTime();
        world.AdvanceFrames(5);
        EXPECT_EQ(body.clip(), "walk");
        EXPECT_FLOAT_EQ(body.clipTime(), before);
    }
}

TEST_F(ModelAnimationTest, TheNearestAnimatorDrivesAndNoneShowsTheRestPose) {
    body.gameObject().SetActive(false);
    auto& own = body.gameObject().AddComponent<engine::Animator>();
    own.states = {AnimatorState{.name = "Idle", .clip = "idle"}};
    body.gameObject().SetActive(true);
    auto& loose = world.CreateObject("Crate").AddComponent<engine::Model>();
    world.AdvanceFrames(2);
    EXPECT_EQ(body.clip(), "idle");
    EXPECT_EQ(loose.clip(), "");
}

}  // namespace
