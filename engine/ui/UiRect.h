// An axis-aligned rectangle of the UI, in screen pixels or an element's local units.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle of the UI: in screen pixels (origin bottom-left) or in an element's
// local units. `min` is never above or right of `max`. Points on the edges are inside.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    // The rectangle with these two corners, in either order.
    static UiRect Spanning(glm::vec2 a, glm::vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
