// A simple authored particle emission at its object: bursts, rates, loops and lifetimes.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/random/Random.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
};

// A simple authored particle emission at its object. Playing emits `count` particles at once,
// then `rate` per second until `duration` seconds have passed; with `loop` the emission starts
// over (burst included) every `duration` seconds until stopped (a duration of 0 or less never
// loops). Each particle leaves the object's world position at `speed` in a random direction
// within `spreadAngle` degrees of the object's up axis (180: any direction), falls with `gravity`
// (world units per second squared, downward), and lives `lifetime` seconds. At most maxParticles
// live at once; emission beyond that is dropped.
//
// Particles advance on scaled time in EachFrame, so a pause freezes them. They live in world
// space: moving the object afterwards does not move them. Each Play seeds the effect's own
// generator from its object's creation order and its play count, never from world.random(), so
// effects leave the game's random draws alone, runs repeat, and clones of one template play apart
// from each other. isPlaying holds while emitting or while any particle lives; Stop ends the
// emission and lets the live particles finish; Clear removes them. With playOnAwake the effect
// plays each time it is enabled; disabling it stops and clears it. PlayCopy is the one-off puff or
// burst: a clone of this effect (the template), placed, activated, played once (on awake or by
// Play), and destroyed after `lifetime` scaled seconds; the template itself is left as it is.
class ParticleEffect : public Behaviour {
    ENGINE_CLASS(ParticleEffect);

public:
    std::int32_t count = 10;
    float rate = 0;
    float duration = 1;
    float speed = 2;
    float lifetime = 1;
    Colour colour;
    float size = 0.2f;
    float gravity = 0;
    bool playOnAwake = true;
    bool loop = false;
    float spreadAngle = 180;
    std::int32_t maxParticles = 1000;

    void Play();
    ParticleEffect& PlayCopy(glm::vec3 position, float lifetime, Transform* parent = nullptr) const;
    void Stop() { emitting_ = false; }
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void EachFrame() override;
    void Advance(float dt);
    void Emit(int howMany);
    glm::vec3 RandomDirection();

    std::vector<Particle> particles_;
    Random random_;
    std::uint64_t plays_ = 0;
    float elapsed_ = 0;
    float rateCarry_ = 0;
    bool emitting_ = false;
};

}  // namespace engine
