// Tests of the grazing animal: targets in the square round home, one state shown at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/CowMovement.h"
#include "tests/ambience/AmbienceScene.h"

namespace ambience_test {
namespace {

// Runs a grazing animal in the shared world and judges it by its animator flags and its target.
// SetUp leaves the animal at kHome. One test lets it roam on its own random draws, while the other
// queues the draws to force a target almost underfoot.
class CowMovementTest : public AmbienceScene {
protected:
    void SetUp() override {
        engine::GameObject& object = Make("Cow", kHome);
        animator = &object.AddComponent<engine::Animator>();
        animator->bools = {"StandIdle", "Walk", "Idle"};
        cow = &object.AddComponent<CowMovement>();
        cow->animator = animator;
        cow->walkAreaRadius = 2;
        cow->walkSpeed = 4;
    }
    int BoolsSet() const {
        // Each flag adds 0 or 1, so a sum of 1 means exactly one state is showing.
        return animator->GetBool("StandIdle") + animator->GetBool("Walk") +
               animator->GetBool("Idle");
    }

    static constexpr glm::vec3 kHome{5, 1, 3};
    engine::Animator* animator = nullptr;
    CowMovement* cow = nullptr;
};

TEST_F(CowMovementTest, TargetsStayInTheSquareAroundHomeAndOneStateShowsAtATime) {
    int walks = 0;
    bool walking = false;
    for (int frame = 0; frame < 3000; ++frame) {
        Frame();
        ASSERT_EQ(BoolsSet(), 1) << "frame " << frame;
        // The target is checked only on the frame where Walk turns on, so each walk counts once.
        if (animator->GetBool("Walk") && !walking) {
            ++walks;
            const glm::vec3 offset = cow->targetPosition - kHome;
            // Each axis is bounded separately: a corner target about 2.83 from home is still
            // allowed.
            EXPECT_LE(std::abs(offset.x), 2.0f);
            EXPECT_LE(std::abs(offset.z), 2.0f);
            EXPECT_EQ(offset.y, 0.0f);
        }
        walking = animator->GetBool("Walk");
    }
    // Over 60 s of frames, this stops the target checks from passing because no walk ever began.
    EXPECT_GE(walks, 10);
    EXPECT_EQ(cow->startPosition, kHome);
}

TEST_F(CowMovementTest, ATargetWithinATenthIsReachedAtOnceWithoutAStep) {
    // The draws are the x and z offsets, giving a target about 0.07 away, inside the tenth.
    world.random().Queue(0.05);
    world.random().Queue(-0.05);
    Frame();  // first frame: standing for 1 s
    world.Advance(0.9);
    ASSERT_TRUE(animator->GetBool("StandIdle"));
    while (animator->GetBool("StandIdle")) Frame();

    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(cow->transform().position(), kHome);
    EXPECT_EQ(cow->targetPosition, kHome + glm::vec3(0.05f, 0, -0.05f));
}

}  // namespace
}  // namespace ambience_test
