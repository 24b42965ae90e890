// Scene data's colours, picked by eye, turned into the linear colour the lit passes add up.
#pragma once

#include <cmath>

#include <glm/vec4.hpp>

#include "engine/object/Colour.h"

namespace engine::sdl {

// Scene data's colours are picked by eye, as the screen shows them; the lit passes add light up
// in linear colour and put the display's gamma back at the end, so a colour under plain light
// reads as authored. Alpha is kept as it is.
inline glm::vec4 LinearColour(const Colour& c) {
    return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f), c.a};
}

}  // namespace engine::sdl
