// Tests of particle effects: bursts, rates, gravity, loops, clones and repeatable seeds.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/ParticleEffect.h"
#include "tests/support/TestWorld.h"

namespace {

// Inactive until the test has authored it, like a template in scene data.
engine::ParticleEffect& AddInactive(engine::World& world) {
    engine::GameObject& object = world.CreateObject("Splash");
    // Deactivated before the component is added, so the effect cannot start with default fields.
    // Activating the object later is what wakes it.
    object.SetActive(false);
    return object.AddComponent<engine::ParticleEffect>();
}

// The order of the members matters: effect is created in world, and templateObject is read from
// effect.
class ParticleEffectTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::ParticleEffect& effect = AddInactive(world);
    engine::GameObject& templateObject = effect.gameObject();

    // Takes the effect as a parameter so that one in a second world can be given the same values.
    void Author(engine::ParticleEffect& e) {
        e.count = 6;
        e.duration = 0.1f;
        e.lifetime = 0.5f;
        e.speed = 2;
    }
};

TEST_F(ParticleEffectTest, ABurstPlaysAgesAndEnds) {
    Author(effect);
    templateObject.transform().SetPosition({1, 2, 3});
    templateObject.SetActive(true);  // plays on awake
    ASSERT_EQ(effect.particles().size(), 6u);
    EXPECT_TRUE(effect.isPlaying());

    // Ten frames of 0.02 s make 0.2 s: past the 0.1 s of emission, but short of the 0.5 s a
    // particle lives, so the effect plays on without emitting.
    world.AdvanceFrames(10);
    EXPECT_FALSE(effect.isEmitting());
    EXPECT_TRUE(effect.isPlaying());
    for (const engine::Particle& p : effect.particles()) {
        EXPECT_NEAR(p.age, 0.2f, 1e-4f);
        EXPECT_NEAR(glm::length(p.position - glm::vec3(1, 2, 3)), 0.4f,
                    1e-4f);  // speed x age, no gravity
    }

    // 25 frames in all reach 0.5 s, the full lifetime, and the effect ends with its last particle.
    world.AdvanceFrames(15);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(effect.particles().empty());
}

TEST_F(ParticleEffectTest, RateGravityAndLoopingFollowTheirFields) {
    Author(effect);
    // No burst, so the particles counted below come from the rate alone.
    effect.count = 0;
    effect.rate = 50;
    effect.gravity = 10;
    effect.spreadAngle = 0;  // straight up
    effect.loop = true;
    templateObject.SetActive(true);
    world.AdvanceFrames(5);  // 0.1 s at 50 per second
    EXPECT_EQ(effect.particles().size(), 5u);
    // A reference into the live particles, so it is read before the world moves on.
    const engine::Particle& first = effect.particles().front();
    EXPECT_NEAR(first.velocity.y, 2 - 10 * first.age, 1e-4f);
    // One more second is ten times the duration, so without the loop emission would have ended
    // long before.
    world.AdvanceFrames(50);
    EXPECT_TRUE(effect.isEmitting());  // a loop runs until stopped
    effect.Stop();
    // 0.6 s outlasts the 0.5 s lifetime of particles born just before the stop.
    world.AdvanceFrames(30);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, ClonesPlayApartFromTheTemplateAndEachOther) {
    Author(effect);
    // Otherwise activating the clones below would start them both at once.
    effect.playOnAwake = false;
    auto& first = world.Instantiate(effect);
    auto& second = world.Instantiate(effect);
    first.gameObject().SetActive(true);
    second.gameObject().SetActive(true);
    EXPECT_EQ(first.count, 6);
    EXPECT_FALSE(first.isPlaying());

    first.Play();
    world.AdvanceFrames(10);
    second.Play();
    EXPECT_EQ(second.particles().size(), 6u);
    // Both bursts have the same fields, so differing velocities show that the clones do not repeat
    // each other's random numbers.
    EXPECT_NE(first.particles().front().velocity, second.particles().front().velocity);
    // The first clone is now 26 frames old, 0.52 s, and has ended; the second is at 0.32 s and
    // still plays.
    world.AdvanceFrames(16);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, APlayedCopyBurstsOnceWhereItIsPutAndGoesAfterItsLifetime) {
    Author(effect);
    engine::GameObject& holder = world.CreateObject("Holder");
    // If waking and the call both started a burst, the copy would hold 12 particles instead of 6.
    for (const bool onAwake : {false, true}) {
        SCOPED_TRACE(onAwake ? "plays on awake" : "played by the call");
        effect.playOnAwake = onAwake;
        // A Ref turns false once its object is destroyed, so it can still be tested after the copy
        // is gone, when a plain reference would dangle.
        const engine::Ref<engine::ParticleEffect> copy(
            &effect.PlayCopy({4, 0, 1}, 0.3f, &holder.transform()));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transform().parent(), &holder.transform());
        EXPECT_EQ(copy->transform().position(), glm::vec3(4, 0, 1));
        ASSERT_EQ(copy->particles().size(), 6u);
        for (const engine::Particle& p : copy->particles())
            EXPECT_EQ(p.position, glm::vec3(4, 0, 1));
        EXPECT_FALSE(templateObject.activeSelf()) << "the template stays as authored";
        EXPECT_FALSE(effect.isPlaying());

        world.AdvanceFrames(14);  // 0.28 s
        EXPECT_TRUE(copy);
        // 16 frames make 0.32 s, past the 0.3 s lifetime passed to PlayCopy, and the copy removes
        // itself.
        world.AdvanceFrames(2);
        EXPECT_FALSE(copy);
    }
}

TEST_F(ParticleEffectTest, TheSameSeedRepeatsTheSameParticles) {
    Author(effect);
    templateObject.SetActive(true);
    // A second world with equal settings, taken through the same steps, must draw the same random
    // numbers. The velocities are therefore compared exactly, without a tolerance.
    engine::World again{testing_support::TestSettings()};
    auto& replay = AddInactive(again);
    Author(replay);
    replay.gameObject().SetActive(true);
    ASSERT_EQ(replay.particles().size(), effect.particles().size());
    for (std::size_t i = 0; i < replay.particles().size(); ++i)
        EXPECT_EQ(replay.particles()[i].velocity, effect.particles()[i].velocity);
}

}  // namespace
