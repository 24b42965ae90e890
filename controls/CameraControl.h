// Pans the world camera along the island while the player drags on open world space.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "controls/TouchManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

// Pans the object that carries the world camera along world z while the player drags on open
// world space.
// - A press starts a drag unless a UI element lies under it or its ray from the world camera hits
//   an object tagged "ProductionPoint"; starting a drag tells `touchManager` (which closes any open
//   station menu), releasing tells it again.
// - While held, the target follows the finger along z only (x stays, y stays at the height the
//   drag began with), clamped to [minZ - dragLimit, maxZ + dragLimit]; on release the target is
//   clamped into [minZ, maxZ] and the object glides there.
// - Following covers `smoothSpeed` of the remaining distance per 1/60 s of scaled time and stops
//   within `stopThreshold`. At rest, an object outside [minZ, maxZ] eases back, covering
//   `bounceBackSpeed` of the remaining distance per second of scaled time.
// - The screen-to-world depth is the object's world z on its first frame, whatever the camera's
//   angle. Without a world camera no drag starts.
class CameraControl : public engine::Behaviour {
    ENGINE_CLASS(CameraControl);

public:
    engine::Ref<TouchManager> touchManager;
    float maxZ = 0.0f;
    float minZ = 0.0f;
    float smoothSpeed = 0.125f;
    float stopThreshold = 0.01f;
    float bounceBackSpeed = 1.0f;
    float dragLimit = 2.0f;

private:
    float dist = 0.0f;
    glm::vec3 mouseStart{0.0f};
    glm::vec3 targetPosition{0.0f};
    bool isStartedDrag = false;
    bool isMoving = false;

    void OnFirstFrame() override;
    void EachFrame() override;

    void ReadInput();
    void DragHeld();
    void ReleaseDrag();
    void TryStartDrag();
    bool PressBlocked() const;
    void FollowTarget();
    void ReturnIntoRange();
    // The world point under the pointer at depth `dist`; none without a world camera.
    std::optional<glm::vec3> PointerWorldPoint() const;
};
