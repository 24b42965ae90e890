// The world's physics: colliders for ray casts and rigid bodies integrated each physics step.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::optional<RaycastHit> PhysicsWorld::Raycast(Ray ray, float maxDistance) {
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    ray = Ray(ray.origin, ray.direction);  // the direction may have been set by hand
    const std::optional<ColliderSet::Hit> hit = colliders_.Nearest(ray, maxDistance);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->collider, &hit->collider->gameObject(), ray.GetPoint(hit->distance),
                      hit->distance};
}

void PhysicsWorld::OnPhysicsStep(World&, double step) {
    const auto dt = static_cast<float>(step);
    // Integration runs no game code, so the list cannot change under the loop.
    for (Rigidbody* body : bodies_) body->Integrate(gravity_, dt);
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) { std::erase(bodies_, &body); }

}  // namespace engine
