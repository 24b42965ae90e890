// A simple authored particle emission at its object: bursts, rates, loops and lifetimes.
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(ParticleEffect) {
    r.Field("count", &ParticleEffect::count)
        .Field("rate", &ParticleEffect::rate)
        .Field("duration", &ParticleEffect::duration)
        .Field("speed", &ParticleEffect::speed)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("colour", &ParticleEffect::colour)
        .Field("size", &ParticleEffect::size)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("loop", &ParticleEffect::loop)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear);
}

namespace {
// Ages and emission clocks add up float frame steps, which fall a hair short of the decimal
// total (25 steps of 0.02 s to 0.5 s); a limit counts as reached within that slack.
bool Reached(float elapsed, float limit) {
    return elapsed >= limit - 1e-5f * std::max(1.0f, std::abs(limit));
}
}  // namespace

ParticleEffect& ParticleEffect::PlayCopy(glm::vec3 position, float lifetime,
                                         Transform* parent) const {
    ParticleEffect& copy = world().Instantiate(*this, parent);
    copy.transform().SetPosition(position);
    copy.gameObject().SetActive(true);
    if (!copy.playOnAwake) copy.Play();  // else waking it played it: one burst, not two
    world().Destroy(copy.gameObject(), lifetime);
    return copy;
}

void ParticleEffect::Play() {
    // The effect's own sequence, never the game's: a coin burst must not shift the draws of the
    // game's rules. Seeded by the object's creation order and the play count, so runs repeat and
    // clones differ.
    random_.Seed((gameObject().creationOrder() << 24) ^ ++plays_);
    elapsed_ = 0;
    rateCarry_ = 0;
    emitting_ = true;
    Emit(count);
    if (duration <= 0) emitting_ = false;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
}

void ParticleEffect::EachFrame() {
    const float dt = world().time().deltaTime();
    Advance(dt);
    if (!emitting_) return;
    const float emitFor = std::min(dt, duration - elapsed_);
    rateCarry_ += std::max(rate, 0.0f) * std::max(emitFor, 0.0f);
    const float whole =
        std::floor(rateCarry_ + 1e-4f);  // 50 per second over 0.02 s is one, not 0.99999
    rateCarry_ -= whole;
    Emit(static_cast<int>(whole));
    elapsed_ += dt;
    if (!Reached(elapsed_, duration)) return;
    if (loop) {
        elapsed_ = std::max(0.0f, elapsed_ - duration);
        Emit(count);
    } else {
        emitting_ = false;
    }
}

void ParticleEffect::Advance(float dt) {
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return Reached(p.age, p.lifetime);
    });
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

void ParticleEffect::Emit(int howMany) {
    const glm::vec3 origin = transform().position();
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(howMany, room); ++i)
        particles_.push_back({origin, RandomDirection() * speed, 0.0f, lifetime});
}

glm::vec3 ParticleEffect::RandomDirection() {
    // Uniform over the cap of the unit sphere within spreadAngle of up, in the object's frame.
    const float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    const float y = random_.Range(std::cos(spread), 1.0f);
    const float turn = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float across = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const glm::vec3 local(across * std::cos(turn), y, across * std::sin(turn));
    return glm::normalize(transform().TransformDirection(local));
}

}  // namespace engine
