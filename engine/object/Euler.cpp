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
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    // Values just under 360 round up to 360 in float.
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

glm::quat EulerToRotation(glm::vec3 degrees) {
    const glm::dvec3 r = glm::radians(glm::dvec3(degrees));
    const glm::dquat yaw = glm::angleAxis(r.y, glm::dvec3(0, 1, 0));
    const glm::dquat pitch = glm::angleAxis(r.x, glm::dvec3(1, 0, 0));
    const glm::dquat roll = glm::angleAxis(r.z, glm::dvec3(0, 0, 1));
    return glm::quat(glm::normalize(yaw * pitch * roll));
}

// Inverse of EulerToRotation. In M = Ry * Rx * Rz:
//   row 1 = (cos x sin z, cos x cos z, -sin x), column 2 = (sin y cos x, -sin x, cos y cos x).
glm::vec3 RotationToEuler(glm::quat q) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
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
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

std::optional<glm::vec3> EulerReadBackOf(glm::vec3 degrees) {
    const glm::dvec3 d(degrees);
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return std::nullopt;
    if (std::cos(glm::radians(d.x)) <= kPrincipalCos) return std::nullopt;
    return glm::vec3(WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z));
}

}  // namespace engine
