// The world tap: a press this frame on no UI that hits a collider through the world camera.
#include "engine/physics/TapTest.h"

#include "engine/camera/Camera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/World.h"

namespace engine {

std::optional<RaycastHit> RaycastFromCamera(World& world, glm::vec2 screenPoint) {
    Camera* camera = Camera::Main(world);
    if (!camera) return std::nullopt;
    return world.Service<PhysicsWorld>().Raycast(camera->ScreenPointToRay(screenPoint));
}

std::optional<RaycastHit> WorldTap(World& world) {
    if (!world.input().PointerDown() || world.Service<UiEventSystem>().IsPointerOverUi())
        return std::nullopt;
    return RaycastFromCamera(world, world.input().PointerPosition());
}

bool Tapped(World& world, const BoxCollider& collider) {
    std::optional<RaycastHit> hit = WorldTap(world);
    return hit && hit->collider == &collider;
}

}  // namespace engine
