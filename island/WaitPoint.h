// A marker an agent walks to, and the way it faces once there.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// A marker an agent walks to, and the way it faces once there. The facing is an absolute world
// yaw (pitch and roll zero) chosen by `direction` alone; the marker's own rotation plays no part.
class WaitPoint : public engine::Behaviour {
    ENGINE_CLASS(WaitPoint);

public:
    Direction direction = Direction::None;

    // None and Forward: yaw 0; Backward: π; Left: −π/2; Right: +π/2 (positive yaw turns +z to +x).
    static glm::quat FacingRotation(Direction direction);
    // The facing of `waitPoint`, or the identity rotation when there is none.
    static glm::quat FacingOf(const WaitPoint* waitPoint);
    glm::quat facing() const { return FacingRotation(direction); }
};
