#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees, applied z, then x, then y (rotation = Ry * Rx * Rz). Read back, each
// angle lies in [0, 360); at a pitch of +-90 degrees the whole turn is read as yaw.
glm::quat EulerToRotation(glm::vec3 degrees);
glm::vec3 RotationToEuler(glm::quat rotation);

}  // namespace engine
