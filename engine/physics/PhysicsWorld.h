// The world's physics: colliders for ray casts and rigid bodies integrated each physics step.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/ColliderSet.h"
#include "engine/physics/Ray.h"
#include "engine/world/WorldService.h"

namespace engine {

class BoxCollider;
class GameObject;
class Rigidbody;
class World;

struct RaycastHit {
    BoxCollider* collider;
    GameObject* object;  // the collider's object
    glm::vec3 point;     // where the ray enters the box
    float distance;      // from the ray's origin to `point`
};

// The world's physics: the listed box colliders that ray casts test, and the rigid bodies that
// each physics step integrates (after every physics step hook of the step; see Rigidbody).
// Ray casts: the nearest box among the enabled colliders of active objects, no length limit
// unless one is given. A ray that starts inside a box hits it at distance 0, at its origin, so a
// box around the ray's origin hides everything behind it. Of boxes entered at the same distance,
// the one whose collider was enabled first wins. A ray with a zero direction, a negative or NaN
// maxDistance, or a box whose object has non-finite transform values, hits nothing.
class PhysicsWorld : public WorldService {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(World&) {}

    std::optional<RaycastHit> Raycast(Ray ray,
                                      float maxDistance = std::numeric_limits<float>::infinity());

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(glm::vec3 gravity) { gravity_ = gravity; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    void OnPhysicsStep(World& world, double step) override;

private:
    friend class BoxCollider;
    friend class Rigidbody;
    void Register(BoxCollider& collider) { colliders_.Add(collider); }
    void Unregister(BoxCollider& collider) { colliders_.Remove(collider); }
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    ColliderSet colliders_;
    std::vector<Rigidbody*> bodies_;  // in the order they were enabled
    glm::vec3 gravity_ = kDefaultGravity;
};

}  // namespace engine
