// Tests of rigid bodies: gravity, forces from hooks, force modes, drag and a paused game.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Advances worlds in fixed steps and compares the velocity and position of bodies with values
// worked out by formula. Forces come from direct AddForce calls or from a ForceField, which pushes
// from its physics hook or its frame hook. The order within a step matters: a push from the
// physics hook counts in the same step, while one from the frame hook waits for the next. Applied
// forces are then cleared, so a lasting push must be added again in each step.
constexpr float kTolerance = 1e-4f;
// Must equal the pull the world applies along -y, since falling bodies are compared with it.
constexpr float kGravity = 9.81f;

// Pushes its object's body by `force` in every physics step, or, with `eachFrame`, once per frame.
class ForceField : public Behaviour {
    ENGINE_CLASS(ForceField);

public:
    glm::vec3 force{0.0f};
    bool eachFrame = false;

private:
    void EachPhysicsStep() override {
        // Needs a Rigidbody on the same object; the tests add the body before the field.
        if (!eachFrame) GetComponent<Rigidbody>()->AddForce(force);
    }
    void EachFrame() override {
        if (eachFrame) GetComponent<Rigidbody>()->AddForce(force);
    }
};
ENGINE_REFLECT(ForceField) {
    r.Field("force", &ForceField::force).Field("eachFrame", &ForceField::eachFrame);
}

class RigidbodyTest : public ::testing::Test {
protected:
    World world{testing_support::TestSettings()};
    // Read from `world`, so it must be declared after it.
    const float step = world.time().fixedDeltaTime();
    // Passes exactly one fixed step, so a call runs one physics step and one frame.
    void StepOnce() { world.Step(world.time().fixedStep()); }

    Rigidbody& AddBody(float mass = 1.0f) {
        Rigidbody& body = world.CreateObject("Body").AddComponent<Rigidbody>();
        body.mass = mass;
        return body;
    }
    float height(const Rigidbody& body) const { return body.transform().position().y; }
};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStep) {
    Rigidbody& body = AddBody();
    const int steps = 25;
    world.AdvanceFrames(steps);
    // With a step of 0.02, 25 steps give -9.81 * 0.5 = -4.905. The height sums the velocities of
    // the steps, 1 + 2 + ... + 25 = 325 of them, giving -9.81 * 0.0004 * 325 = -1.2753.
    EXPECT_NEAR(body.velocity.y, -kGravity * step * steps, kTolerance);
    // Semi-implicit Euler: each step moves by the velocity it ends with.
    EXPECT_NEAR(height(body), -kGravity * step * step * steps * (steps + 1) / 2, kTolerance);
    EXPECT_EQ(body.velocity.x, 0.0f);
}

TEST_F(RigidbodyTest, AStrongerUpwardForceEachPhysicsStepLiftsItFromTheFirstStep) {
    Rigidbody& body = AddBody(2.0f);
    ForceField& field = body.gameObject().AddComponent<ForceField>();
    field.force = {0, 30, 0};  // more than m * g = 19.62

    StepOnce();
    // Net acceleration: 30 / 2 - 9.81 = 5.19 upwards.
    const float rise = 30.0f / 2.0f - kGravity;
    // Holds only if the hook runs before the body is moved in that step. One step late, the body
    // would first fall, with a negative velocity.
    EXPECT_NEAR(body.velocity.y, rise * step, kTolerance);
    world.AdvanceFrames(9);
    // Ten equal gains in ten steps: forces left over from earlier steps would make the velocity
    // grow faster than that.
    EXPECT_NEAR(body.velocity.y, rise * step * 10, kTolerance);
    EXPECT_GT(height(body), 0.0f);
}

TEST_F(RigidbodyTest, AForceAddedInAFrameHookActsOnceInTheNextPhysicsStep) {
    Rigidbody& body = AddBody();
    body.useGravity = false;
    ForceField& field = body.gameObject().AddComponent<ForceField>();
    field.force = {5, 0, 0};
    field.eachFrame = true;

    StepOnce();  // the physics step comes before the frame hook
    EXPECT_EQ(body.velocity.x, 0.0f);
    // Stops the field from pushing again, so the second step can use only the force left by the
    // first frame hook.
    field.SetEnabled(false);
    StepOnce();
    EXPECT_NEAR(body.velocity.x, 5.0f * step, kTolerance);
    StepOnce();
    EXPECT_NEAR(body.velocity.x, 5.0f * step, kTolerance);  // cleared once applied
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesItAndKeepsWhatWasAdded) {
    Rigidbody& body = AddBody();
    world.AdvanceFrames(3);
    const glm::vec3 position = body.transform().position();
    const glm::vec3 velocity = body.velocity;

    world.time().SetTimeScale(0);
    // Added while time stands still, so it has to outlast 50 frames and act once time runs again.
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    world.AdvanceFrames(50);
    // Compared exactly: a frozen body must not drift even by a rounding error.
    EXPECT_EQ(body.transform().position(), position);
    EXPECT_EQ(body.velocity, velocity);

    world.time().SetTimeScale(1);
    StepOnce();
    // Checks z only, because gravity goes on changing y in the same step.
    EXPECT_NEAR(body.velocity.z, 1.0f, kTolerance);
}

struct ModeCase {
    const char* name;
    ForceMode mode;
    float mass;
    float drag;
    bool kinematic;
    float expectedVelocity;  // along x after one step, pushed by 4 along x, no gravity
};

TEST_F(RigidbodyTest, ForceModesMassDragAndKinematicBodiesOverOneStep) {
    // Must match the fixed step of the test settings, since the table below is worked out with it.
    const float dt = 0.02f;
    // Only Force is multiplied by the step and divided by mass: 4 / 2 * 0.02 = 0.04. Acceleration
    // drops the mass (0.08), Impulse drops the step (2) and VelocityChange drops both (4). Drag
    // divides the velocity after the push: 4 / (1 + 5 * 0.02) = 3.636.
    const ModeCase cases[] = {
        {"force over the step", ForceMode::Force, 2, 0, false, 4.0f / 2 * dt},
        {"acceleration ignores mass", ForceMode::Acceleration, 2, 0, false, 4.0f * dt},
        {"impulse at once", ForceMode::Impulse, 2, 0, false, 4.0f / 2},
        {"velocity change ignores mass", ForceMode::VelocityChange, 2, 0, false, 4.0f},
        {"drag slows after the push", ForceMode::VelocityChange, 1, 5, false, 4.0f / (1 + 5 * dt)},
        {"kinematic ignores the push", ForceMode::VelocityChange, 1, 0, true, 0.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        World local{testing_support::TestSettings()};
        Rigidbody& body = local.CreateObject("Body").AddComponent<Rigidbody>();
        body.mass = c.mass;
        body.drag = c.drag;
        body.isKinematic = c.kinematic;
        body.useGravity = false;
        body.AddForce({4, 0, 0}, c.mode);
        local.Step(local.time().fixedStep());
        EXPECT_NEAR(body.velocity.x, c.expectedVelocity, kTolerance);
        // The move uses the velocity after push and drag: in the drag case 3.636 * 0.02 = 0.0727.
        EXPECT_NEAR(body.transform().position().x, c.expectedVelocity * dt, kTolerance);
    }
}

}  // namespace
}  // namespace engine
