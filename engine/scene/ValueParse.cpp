// The plain values of scene data read from JSON, with a reason when a value does not fit.
#include "engine/scene/ValueParse.h"

#include <cmath>
#include <limits>

#include "engine/object/Euler.h"

namespace engine::value_parse {

namespace {
// Turns one JSON value into a plain C++ value, or gives nothing and puts the reason in `why`. The
// narrow readers build on the wide ones: Int32 goes through Int64, Float through Double, and
// Floats through Float, which also serves array colours, Euler angles and quaternion parts. `why`
// is written only on failure, so a caller looks at it once the result is empty.
constexpr double kTwoPow63 = 9223372036854775808.0;

std::string Expected(const char* what, const JsonValue& v) {
    return std::string("expected ") + what + ", got " + v.Describe();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Colour> HexColour(const std::string& s, std::string& why) {
    // Seven or nine characters leave whole pairs after the '#', so s[i + 1] below stays inside the
    // string. The size is tested first because s[0] needs a character to read.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        why = "\"" + s.substr(0, 12) + "\" is not a colour (write \"#rrggbb\" or \"#rrggbbaa\")";
        return std::nullopt;
    }
    // Alpha starts at 1 and keeps it when only six digits are given: "#ff8000" becomes 1, 128/255
    // (about 0.502), 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) {
            why = "\"" + s + "\" is not a colour: \"" + s.substr(i, 2) +
                  "\" is not a hexadecimal byte";
            return std::nullopt;
        }
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}
}  // namespace

std::optional<bool> Bool(const JsonValue& v, std::string& why) {
    if (v.isBool()) return v.boolean();
    why = Expected("true or false", v);
    return std::nullopt;
}

std::optional<std::int64_t> Int64(const JsonValue& v, std::string& why) {
    // An integer is returned as it is, since a trip through double would lose digits beyond 2^53.
    if (v.kind() == JsonValue::Kind::Int) return v.integer();
    if (!v.isNumber()) {
        why = Expected("a whole number", v);
        return std::nullopt;
    }
    double d = v.number();
    // NaN fails here, because it differs from itself; an infinity equals its own floor and goes on
    // to the range test.
    if (v.kind() == JsonValue::Kind::Float && std::floor(d) != d) {
        why = v.Describe() + " is not a whole number";
        return std::nullopt;
    }
    // The upper bound is exclusive: 2^63 is exact as a double but one above the largest int64,
    // while -2^63 fits. The cast below is undefined outside this range.
    if (!(d >= -kTwoPow63 && d < kTwoPow63)) {
        why = v.Describe() + " is out of range for a long";
        return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
}

std::optional<std::int32_t> Int32(const JsonValue& v, std::string& why) {
    std::optional<std::int64_t> wide = Int64(v, why);
    if (wide && *wide >= std::numeric_limits<std::int32_t>::min() &&
        *wide <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(*wide);
    // Both ways of being too big get the int message: 3000000000 fits Int64 but not here, and 1e20
    // already failed there. 2.5 keeps "is not a whole number". The test matches the end of Int64's
    // message, so the two texts must change together.
    if (wide || (v.isNumber() && why.ends_with("out of range for a long")))
        why = v.Describe() + " is out of range for an int";
    return std::nullopt;
}

std::optional<double> Double(const JsonValue& v, std::string& why) {
    if (!v.isNumber()) {
        why = Expected("a number", v);
        return std::nullopt;
    }
    double d = v.number();
    if (!std::isfinite(d)) {
        why = v.Describe() + " is not a finite number";
        return std::nullopt;
    }
    return d;
}

std::optional<float> Float(const JsonValue& v, std::string& why) {
    std::optional<double> d = Double(v, why);
    if (!d) return std::nullopt;
    // Checked before the cast, which is undefined for a value beyond float's range, such as 1e39.
    if (std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
        why = v.Describe() + " is out of range for a float";
        return std::nullopt;
    }
    return static_cast<float>(*d);
}

std::optional<std::string> String(const JsonValue& v, std::string& why) {
    if (v.isString()) return v.string();
    why = Expected("a string", v);
    return std::nullopt;
}

// `out` needs room for `count` floats. On failure the items before the bad one are already
// written, so callers drop the whole buffer.
bool Floats(const JsonValue& v, float* out, std::size_t count, std::string& why) {
    if (!v.isArray() || v.items().size() != count) {
        why = "expected an array of " + std::to_string(count) + " numbers, got " + v.Describe();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<float> f = Float(v.items()[i], why);
        if (!f) {
            why = "item " + std::to_string(i) + ": " + why;
            return false;
        }
        out[i] = *f;
    }
    return true;
}

std::optional<Colour> ColourValue(const JsonValue& v, std::string& why) {
    if (v.isString()) return HexColour(v.string(), why);
    if (!v.isArray() || (v.items().size() != 3 && v.items().size() != 4)) {
        why = Expected("a colour (\"#rrggbb\", \"#rrggbbaa\" or an array of 3 or 4 numbers)", v);
        return std::nullopt;
    }
    // Three numbers leave the last channel at 1, which is opaque. The size test above also keeps
    // Floats within these four.
    float c[4] = {1, 1, 1, 1};
    if (!Floats(v, c, v.items().size(), why)) return std::nullopt;
    for (float channel : c)
        if (channel < 0.0f || channel > 1.0f) {
            why = "colour channels lie in [0, 1]; " + v.Describe() + " has one outside";
            return std::nullopt;
        }
    return Colour{c[0], c[1], c[2], c[3]};
}

std::optional<glm::quat> Rotation(const JsonValue& v, std::string& why) {
    if (v.isArray()) {
        glm::vec3 euler;
        // Fills the vector through its first component, relying on x, y and z lying next to each
        // other.
        if (!Floats(v, &euler.x, 3, why)) {
            why = "a rotation is Euler degrees [x, y, z] or a quaternion {x, y, z, w}: " + why;
            return std::nullopt;
        }
        return EulerToRotation(euler);
    }
    // Exactly four members, with all four keys found below, leaves no room for an unknown key.
    if (!v.isObject() || v.members().size() != 4) {
        why = Expected("Euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}", v);
        return std::nullopt;
    }
    float q[4];
    const char* keys[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
        const JsonValue* part = v.Find(keys[i]);
        std::optional<float> f = part ? Float(*part, why) : std::nullopt;
        if (!f) {
            why = std::string("quaternion ") + keys[i] + ": " + (part ? why : "missing");
            return std::nullopt;
        }
        q[i] = *f;
    }
    // The constructor takes w first, while q holds x, y, z, w.
    glm::quat rotation(q[3], q[0], q[1], q[2]);
    float length = glm::length(rotation);
    // Dividing by a length near zero or infinite would give no usable rotation. Written as a
    // negation, the test also refuses NaN. {0, 0, 0, 2} has length 2 and becomes the identity.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        why = "the quaternion has no length";
        return std::nullopt;
    }
    return rotation / length;
}

}  // namespace engine::value_parse
