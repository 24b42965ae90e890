// The world tap: a press this frame on no UI that hits a collider through the world camera.
#pragma once

#include <optional>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class BoxCollider;
class World;

// The world tap: the primary pointer went down this frame, no UI element lies under it, and the
// ray from the world camera through it hits something (nearest hit, no length limit).
std::optional<RaycastHit> WorldTap(World& world);
// A world tap whose nearest hit is this collider.
bool Tapped(World& world, const BoxCollider& collider);
// The nearest hit of the ray from the world camera through a screen point, taps or not.
std::optional<RaycastHit> RaycastFromCamera(World& world, glm::vec2 screenPoint);

}  // namespace engine
