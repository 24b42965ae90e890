// A body whose motion each physics step integrates: forces, impulses, gravity and drag.
#pragma once

#include <cstddef>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// How AddForce reads its vector.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step (divided by the mass)
    Acceleration,   // metres per second squared over the next physics step, whatever the mass
    Impulse,        // newton-seconds, all at the next physics step (divided by the mass)
    VelocityChange  // metres per second, all at the next physics step, whatever the mass
};

// A body whose motion the physics step integrates, moving its object's world position (never
// its rotation). It takes part while enabled on an active object.
// Each physics step, in this order (semi-implicit Euler, dt = the fixed step):
//   v += velocity changes + impulses / m + (forces / m + accelerations + gravity) * dt
//   v *= 1 / (1 + drag * dt)          (linear drag; a drag of 0 keeps v)
//   position += v * dt
// then everything added since the last step is cleared. Forces added during a physics step hook
// count in that same step (the hooks run before the integration); forces added in a frame hook
// wait for the next physics step, and pile up if several frames pass without one (time scale 0
// freezes the body and keeps them waiting). Gravity is the physics world's, applied when
// `useGravity` is set. A kinematic body is not moved by the physics step; what is added to it is
// dropped at each step, and its velocity is left as it is. A mass below 1e-7 counts as 1e-7, a
// negative drag as 0. Disabling the body drops what was added and not yet applied.
class Rigidbody : public Behaviour {
    ENGINE_CLASS(Rigidbody);

public:
    float mass = 1.0f;
    float drag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};  // run time, not authored

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void Integrate(glm::vec3 gravity, float step);
    void ClearAdded();

    glm::vec3 force_{0.0f};
    glm::vec3 acceleration_{0.0f};
    glm::vec3 impulse_{0.0f};
    glm::vec3 velocityChange_{0.0f};
};

}  // namespace engine
