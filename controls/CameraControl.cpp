// Pans the world camera along the island while the player drags on open world space.
#include "controls/CameraControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/physics/TapTest.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

// Only the settings and the touchManager link are registered; the running drag state is left out,
// and OnFirstFrame gives the depth and the target their starting values.
ENGINE_REFLECT(CameraControl) {
    r.Field("touchManager", &CameraControl::touchManager)
        .Field("maxZ", &CameraControl::maxZ)
        .Field("minZ", &CameraControl::minZ)
        .Field("smoothSpeed", &CameraControl::smoothSpeed)
        .Field("stopThreshold", &CameraControl::stopThreshold)
        .Field("bounceBackSpeed", &CameraControl::bounceBackSpeed)
        .Field("dragLimit", &CameraControl::dragLimit);
}

namespace {

constexpr const char* kStationTapTag = "ProductionPoint";

// Not std::clamp: a range authored upside down (lo > hi) must still give a value, `lo`.
float ClampZ(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

void CameraControl::OnFirstFrame() {
    dist = transform().position().z;
    // Starting with the target on the object itself means there is nothing to glide to before the
    // first drag.
    targetPosition = transform().position();
    isMoving = false;
    if (!touchManager)
        world().log().Warning("CameraControl on " + gameObject().path() +
                              ": no touchManager; drags will not close station menus");
}

// Input comes first so that a press or release moves the camera in the same frame. A finger held
// still lets following stop, but the drag flag keeps the return from pulling against it, so an
// overshoot lasts until release.
void CameraControl::EachFrame() {
    ReadInput();
    FollowTarget();
    if (!isStartedDrag && !isMoving) ReturnIntoRange();
}

void CameraControl::ReadInput() {
    const engine::Input& input = world().input();
    if (isStartedDrag) {
        if (input.PointerHeld()) DragHeld();
        else if (input.PointerUp()) ReleaseDrag();
    } else if (input.PointerDown()) {
        TryStartDrag();
    }
}

void CameraControl::DragHeld() {
    const std::optional<glm::vec3> pointer = PointerWorldPoint();
    if (!pointer) return;
    const glm::vec3 current = transform().position();
    // The pointer's world point travels with the camera, so the difference shrinks as the camera
    // follows. With the camera at z 0, a press at z 10 and the pointer now at z 12, the target is
    // -2; once there, the pointer reads 10 again and the grabbed point is back under the finger.
    targetPosition = {current.x, mouseStart.y, current.z - (pointer->z - mouseStart.z)};
    // With minZ -10, maxZ 5 and dragLimit 2, a held drag can aim from -12 to 7; ReleaseDrag then
    // pulls a target of 7 back to 5.
    targetPosition.z = ClampZ(targetPosition.z, minZ - dragLimit, maxZ + dragLimit);
    isMoving = true;
}

void CameraControl::ReleaseDrag() {
    isStartedDrag = false;
    if (touchManager) touchManager->TouchEnded(TouchType::CameraDragging, nullptr);
    targetPosition.z = ClampZ(targetPosition.z, minZ, maxZ);
    // A finger held still has let following stop; the release must still glide back into range.
    isMoving = true;
}

void CameraControl::TryStartDrag() {
    if (PressBlocked()) return;
    const std::optional<glm::vec3> pointer = PointerWorldPoint();
    if (!pointer) return;
    mouseStart = *pointer;
    // Only the z of the pressed point matters for the drag; y is replaced by the object's own
    // height, which DragHeld uses to keep the target level.
    mouseStart.y = transform().position().y;
    isStartedDrag = true;
    isMoving = true;
    // Must come before the release check below, so that touchManager hears the start of a
    // one-frame drag before its end.
    if (touchManager) touchManager->TouchEffective(TouchType::CameraDragging, nullptr);
    // A press and its release can land in one frame; without this the drag would stay started
    // with the pointer up and jump on the next press.
    const engine::Input& input = world().input();
    if (input.PointerUp() && !input.PointerHeld()) ReleaseDrag();
}

// The UI is asked first, so a press on it never costs a ray cast. A ray that hits nothing leaves
// the press free to start a drag.
bool CameraControl::PressBlocked() const {
    if (DataManager::IsPointerOverUIObject(world())) return true;
    const std::optional<engine::RaycastHit> hit =
        engine::RaycastFromCamera(world(), world().input().PointerPosition());
    return hit && hit->object && hit->object->CompareTag(kStationTapTag);
}

void CameraControl::FollowTarget() {
    if (!isMoving) return;
    // With smoothSpeed 0.125, a 1/60 s frame covers 0.125 of the way and a 1/30 s frame 0.25. The
    // upper clamp keeps a long frame from overshooting: 0.2 s would give 1.5.
    const float t = std::clamp(smoothSpeed * world().time().deltaTime() * 60.0f, 0.0f, 1.0f);
    const glm::vec3 position = transform().position();
    const glm::vec3 moved = position + (targetPosition - position) * t;
    transform().SetPosition(moved);
    // The object is not snapped onto the target; it rests up to stopThreshold short of it.
    if (glm::distance(moved, targetPosition) < stopThreshold) isMoving = false;
}

void CameraControl::ReturnIntoRange() {
    const glm::vec3 current = transform().position();
    // Inside the range the goal equals the current position, so the step below changes nothing.
    // From 3 units outside, at bounceBackSpeed 1, a 1/60 s frame moves 0.05 back.
    const glm::vec3 goal{current.x, current.y, ClampZ(current.z, minZ, maxZ)};
    const float t = std::clamp(bounceBackSpeed * world().time().deltaTime(), 0.0f, 1.0f);
    transform().SetPosition(current + (goal - current) * t);
}

// The press and every later held frame use the same frozen `dist`, so the z values that DragHeld
// subtracts are measured at one depth even though the camera has moved since.
std::optional<glm::vec3> CameraControl::PointerWorldPoint() const {
    const engine::Camera* camera = engine::Camera::Main(world());
    if (!camera) return std::nullopt;
    const glm::vec2 pointer = world().input().PointerPosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, dist});
}
