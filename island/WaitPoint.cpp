// A marker an agent walks to, and the way it faces once there.
#include "island/WaitPoint.h"

#include <glm/gtc/constants.hpp>

// Turns a marker's authored direction into a rotation about the vertical axis, with a fallback for
// callers that hold no marker.
ENGINE_REFLECT(WaitPoint) { r.Field("direction", &WaitPoint::direction); }

glm::quat WaitPoint::FacingRotation(Direction direction) {
    // Starting at 0 gives a value outside the listed cases the Forward facing.
    float yaw = 0;
    switch (direction) {
        case Direction::None:
        case Direction::Forward: yaw = 0; break;
        case Direction::Backward: yaw = glm::pi<float>(); break;
        case Direction::Left: yaw = -glm::half_pi<float>(); break;
        case Direction::Right: yaw = glm::half_pi<float>(); break;
    }
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

glm::quat WaitPoint::FacingOf(const WaitPoint* waitPoint) {
    // The quaternion's w comes first, so this equals the yaw 0 result.
    return waitPoint ? waitPoint->facing() : glm::quat(1, 0, 0, 0);
}
