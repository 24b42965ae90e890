// The game's shared motion maths: easing, interpolation and the carry curve.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// The game's shared motion maths: easing, linear and spherical interpolation and the carry curve.
// Every routine that moves, turns or scales something over time takes its curve from here, so the
// same rule is written and tested once.
namespace motion {

float Clamp(float value, float min, float max);
float Clamp01(float value);

// 3u² − 2u³, with u clamped to [0, 1]; exact at 0, 0.5 and 1.
float SmoothStep(float u);
// SmoothStep of clamp(elapsed / duration, 0, 1); a duration of 0 or less is already complete (1).
float SmoothProgress(float elapsed, float duration);

// a + (b − a)·t, t not clamped; callers clamp where their rule says so.
float Lerp(float a, float b, float t);
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);

// (1 − s)²·start + 2s(1 − s)·control + s²·end, s not clamped.
glm::vec3 QuadraticBezier(glm::vec3 start, glm::vec3 control, glm::vec3 end, float s);
// The carry curve's control point: halfway between start and end in x and z, at an absolute
// world height.
glm::vec3 BezierControl(glm::vec3 start, glm::vec3 end, float absoluteHeight);

// Spherical interpolation along the shorter arc, t clamped to [0, 1]; the result is normalised.
glm::quat SlerpRotation(glm::quat a, glm::quat b, float t);
// Spherical interpolation of position vectors about the world origin, t clamped to [0, 1]: the
// direction turns along the great arc from a to b and the length changes linearly. A zero-length
// end falls back to linear interpolation; opposite directions turn about a fixed perpendicular
// (about world up unless they lie along it).
glm::vec3 SlerpPosition(glm::vec3 a, glm::vec3 b, float t);

}  // namespace motion
