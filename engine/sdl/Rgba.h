// One pixel or vertex colour in 8-bit channels, shaded and faded.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/object/Colour.h"

namespace engine::sdl {

// One pixel or vertex colour as stored: 8-bit red, green, blue, alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A colour in 8-bit channels, its red, green and blue scaled by `shade` and its alpha by `fade`.
inline Rgba ToRgba(const Colour& c, float shade = 1, float fade = 1) {
    auto channel = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(std::lround(v * 255.0f));
    };
    return {channel(c.r * shade), channel(c.g * shade), channel(c.b * shade), channel(c.a * fade)};
}

// Whether text in this colour wants a dark shadow under it to stand out.
inline bool IsLightColour(const Colour& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f; }

}  // namespace engine::sdl
