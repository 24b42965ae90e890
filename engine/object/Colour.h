// A linear RGBA colour, as scene data writes it in hex or as channel lists.
#pragma once

namespace engine {

// A linear RGBA colour, each channel in [0, 1]. Scene data writes it "#rrggbb", "#rrggbbaa"
// or as [r, g, b] / [r, g, b, a].
struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace engine
