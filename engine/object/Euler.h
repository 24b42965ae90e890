// Euler angles in degrees to and from rotations, read back in [0, 360).
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees, applied z, then x, then y (rotation = Ry * Rx * Rz). Read back, each
// angle lies in [0, 360); at a pitch of +-90 degrees the whole turn is read as yaw.
glm::quat EulerToRotation(glm::vec3 degrees);
glm::vec3 RotationToEuler(glm::quat rotation);
// Angles as RotationToEuler reads back the rotation they make, without decomposing it, where the
// pitch is away from ±90 degrees (where the reading is unique): each wrapped into [0, 360). None
// near ±90 degrees, where the turn reads back as yaw alone.
std::optional<glm::vec3> EulerReadBackOf(glm::vec3 degrees);

}  // namespace engine
