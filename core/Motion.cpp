// The game's shared motion maths: easing, interpolation and the carry curve.
#include "core/Motion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace motion {

namespace {

constexpr float kTinyLength = 1e-6f;
// Closer than this in cosine, two directions are treated as the same one.
constexpr float kParallelCos = 1.0f - 1e-6f;

// A unit vector perpendicular to the unit vector `direction`: about world up where possible, so
// opposite horizontal vectors swing through the horizontal plane.
glm::vec3 StablePerpendicular(glm::vec3 direction) {
    const glm::vec3 axis = std::abs(direction.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, direction));
}

}  // namespace

float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float SmoothStep(float u) {
    const float c = Clamp01(u);
    return c * c * (3.0f - 2.0f * c);
}

float SmoothProgress(float elapsed, float duration) {
    if (!(duration > 0.0f)) return 1.0f;
    return SmoothStep(elapsed / duration);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

glm::vec3 QuadraticBezier(glm::vec3 start, glm::vec3 control, glm::vec3 end, float s) {
    const float r = 1.0f - s;
    return r * r * start + 2.0f * s * r * control + s * s * end;
}

glm::vec3 BezierControl(glm::vec3 start, glm::vec3 end, float absoluteHeight) {
    return {(start.x + end.x) * 0.5f, absoluteHeight, (start.z + end.z) * 0.5f};
}

glm::quat SlerpRotation(glm::quat a, glm::quat b, float t) {
    // glm::slerp takes the shorter arc and falls back to a linear blend for nearly equal inputs.
    return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b), Clamp01(t)));
}

glm::vec3 SlerpPosition(glm::vec3 a, glm::vec3 b, float t) {
    t = Clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    if (lengthA < kTinyLength || lengthB < kTinyLength) return Lerp(a, b, t);

    const glm::vec3 from = a / lengthA;
    const glm::vec3 to = b / lengthB;
    const float cosAngle = Clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float length = Lerp(lengthA, lengthB, t);
    if (cosAngle > kParallelCos) return glm::normalize(Lerp(from, to, t)) * length;

    const glm::vec3 rejected = to - from * cosAngle;
    const glm::vec3 perpendicular = glm::dot(rejected, rejected) > kTinyLength * kTinyLength
                                        ? glm::normalize(rejected)
                                        : StablePerpendicular(from);
    const float angle = std::acos(cosAngle) * t;
    return (from * std::cos(angle) + perpendicular * std::sin(angle)) * length;
}

}  // namespace motion
