// A body whose motion each physics step integrates: forces, impulses, gravity and drag.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Floor for the divisor in Integrate, so a zero or negative mass still gives a finite inverse.
constexpr float kMinimumMass = 1e-7f;
}  // namespace

ENGINE_REFLECT(Rigidbody) {
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
}

// Only adds to per-mode sums; velocity changes at the next Integrate, where Force and Acceleration
// are scaled by the step and the other two are not.
void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    world().Service<PhysicsWorld>().Unregister(*this);
    ClearAdded();
}

void Rigidbody::Integrate(glm::vec3 gravity, float step) {
    if (isKinematic) {
        // Dropped rather than kept, so nothing piles up to burst out when isKinematic is turned
        // off.
        ClearAdded();
        return;
    }
    const float inverseMass = 1.0f / std::max(mass, kMinimumMass);
    glm::vec3 acceleration = force_ * inverseMass + acceleration_;
    if (useGravity) acceleration += gravity;
    // With mass 2, impulse 4, force 10 and step 0.02, this adds 2 + 0.1.
    velocity += velocityChange_ + impulse_ * inverseMass + acceleration * step;
    // Dividing keeps the factor in (0, 1], so even huge drag cannot reverse the motion.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * step);
    ClearAdded();
    // Uses the velocity just updated, not the one the step began with.
    transform().SetPosition(transform().position() + velocity * step);
}

void Rigidbody::ClearAdded() {
    force_ = acceleration_ = impulse_ = velocityChange_ = glm::vec3(0.0f);
}

}  // namespace engine
