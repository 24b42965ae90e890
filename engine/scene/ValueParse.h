// The plain values of scene data read from JSON, with a reason when a value does not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Colour.h"
#include "engine/scene/JsonValue.h"

namespace engine {

// The plain values of scene data, read from JSON with a reason when the value does not fit:
// numbers must be finite and in range, whole where an integer is wanted ("2" or "2.0", not
// "2.5"); vectors are arrays of exactly n numbers; colours are "#rrggbb", "#rrggbbaa" or arrays of
// 3 or 4 numbers in [0, 1]; rotations are Euler degrees [x, y, z] (applied z, then x, then y, as
// the Transform does) or a quaternion {"x", "y", "z", "w"}.
namespace value_parse {

std::optional<bool> Bool(const JsonValue& v, std::string& why);
std::optional<std::int32_t> Int32(const JsonValue& v, std::string& why);
std::optional<std::int64_t> Int64(const JsonValue& v, std::string& why);
std::optional<float> Float(const JsonValue& v, std::string& why);
std::optional<double> Double(const JsonValue& v, std::string& why);
std::optional<std::string> String(const JsonValue& v, std::string& why);
// `count` floats into `out`.
bool Floats(const JsonValue& v, float* out, std::size_t count, std::string& why);
std::optional<Colour> ColourValue(const JsonValue& v, std::string& why);
std::optional<glm::quat> Rotation(const JsonValue& v, std::string& why);

}  // namespace value_parse
}  // namespace engine
