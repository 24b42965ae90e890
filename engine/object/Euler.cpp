// Euler angles in degrees to and from rotations, read back in [0, 360).
#include "engine/object/Euler.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
constexpr double kGimbalCos = 1e-6;
// Beyond this pitch (cos below it) set angles are not trusted to read back as set, to the float.
constexpr double kPrincipalCos = 1e-3;

float WrapDegrees(double degrees) {
    if (degrees >= 0.0 && degrees < 360.0)
        return static_cast<float>(degrees) >= 360.0f ? 0.0f : static_cast<float>(degrees);
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    // Values just under 360 round up to 360 in float.
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

// Ry * Rx * Rz multiplied out on the half angles, in float: it runs for every rotation set by
// angles, each frame for spinning decorations.
glm::quat EulerToRotation(glm::vec3 degrees) {
    const glm::vec3 half = glm::radians(degrees) * 0.5f;
    const float cx = std::cos(half.x), sx = std::sin(half.x);
    const float cy = std::cos(half.y), sy = std::sin(half.y);
    const float cz = std::cos(half.z), sz = std::sin(half.z);
    return glm::quat(cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz,
                     cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz);
}

// Inverse of EulerToRotation. In M = Ry * Rx * Rz:
//   row 1 = (cos x sin z, cos x cos z, -sin x), column 2 = (sin y cos x, -sin x, cos y cos x).
glm::vec3 RotationToEuler(glm::quat rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
    const double cosX = std::hypot(at(1, 0), at(1, 1));
    const double x = std::atan2(-at(1, 2), cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > kGimbalCos) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else if (at(1, 2) < 0.0) {
        // Pitch +90: row 0 = (cos(y - z), sin(y - z), 0).
        y = std::atan2(at(0, 1), at(0, 0));
    } else {
        // Pitch -90: row 0 = (cos(y + z), -sin(y + z), 0).
        y = std::atan2(-at(0, 1), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

std::optional<glm::vec3> EulerReadBackOf(glm::vec3 degrees) {
    const glm::dvec3 d(degrees);
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return std::nullopt;
    if (std::cos(glm::radians(d.x)) <= kPrincipalCos) return std::nullopt;
    return glm::vec3(WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z));
}

}  // namespace engine
