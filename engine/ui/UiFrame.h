// Where one UI element lies on screen, as the layout computes it.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// Where one UI element lies on screen, as the layout computes it: its local frame (origin at its
// pivot, axes scaled by `scale` pixels per local unit), its rectangle in that frame and in pixels,
// and the canvas it belongs to (none: it is on no canvas and is neither drawn nor hit).
// `revision` is unique to each computed value, so a child can tell whether its parent moved.
struct UiFrame {
    glm::vec2 origin{0.0f};       // the pivot, in screen pixels
    glm::vec2 scale{1.0f};        // pixels per local unit
    glm::vec2 parentScale{1.0f};  // pixels per unit of the parent's frame
    UiRect local;                 // relative to the pivot, local units
    UiRect screen;                // pixels
    Canvas* canvas = nullptr;
    std::uint64_t revision = 0;

    static std::uint64_t NewRevision() { return ++lastRevision; }
    static inline std::uint64_t lastRevision = 0;

    glm::vec2 ToScreen(glm::vec2 localPoint) const { return origin + scale * localPoint; }
};

}  // namespace engine
