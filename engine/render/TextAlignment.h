// Where text sits in its box or around its object's position.
#pragma once

#include "engine/scene/EnumInfo.h"

namespace engine {

// Where text sits in its box (UI text) or around its object's position (world text).
ENGINE_ENUM(TextAlignment, TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom,
            BottomRight);

}  // namespace engine
