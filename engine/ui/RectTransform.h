// The layout of one UI element: anchors, pivot, anchored position and size in canvas units.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// The layout of one UI element, next to its object's Transform. All values are in canvas units,
// relative to the parent element's rectangle (or the canvas's, which covers the screen):
// - the anchors pick a point (anchorMin == anchorMax) or a stretched region of the parent
//   rectangle, as fractions of it;
// - the element's size is that region's size plus sizeDelta;
// - anchoredPosition places the pivot (a fraction of the element's own rectangle) relative to
//   the point of the anchor region at the pivot's fractions.
//
// The UI position lives here, not in the Transform: the Transform's position and rotation play
// no part in UI layout. Its local scale (x, y) does: it scales the element and everything below
// it about the pivot, on screen and for pointer hits, as press tweens expect.
// An object between two elements that has no RectTransform passes its parent's rectangle on.
// On a canvas's own object, a RectTransform reads as the canvas rectangle (rect(): canvas units).
// Screen values are in pixels with the origin at the bottom-left of the screen, and are computed
// afresh from the parent chain on each call, so they reflect every change made before it.
class RectTransform : public Component {
    ENGINE_CLASS(RectTransform);

public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    RectTransform();
    ~RectTransform() override;

    // The element's rectangle on screen, in pixels.
    UiRect ScreenRect() const;
    // The element's rectangle in its own units, relative to its pivot.
    UiRect rect() const;
    // The pivot's position on screen, in pixels (a "world position" for effects that move UI).
    glm::vec2 screenPosition() const;
    // Moves the element so that its pivot lands on `pixels`, by changing anchoredPosition.
    void SetScreenPosition(glm::vec2 pixels);
    // The canvas the element is laid out on; none when there is no canvas above it.
    Canvas* canvas() const;

    // Layout passes (engine: Canvas, Graphic, UiEventSystem). Within one pass (one stamp) each
    // element's frame is computed once. The structure version moves whenever a RectTransform or a
    // Canvas is made or freed, which is when cached links between them may go stale.
    const UiFrame& FrameAt(std::uint64_t stamp) const {
        return frameStamp_ == stamp ? frame_ : Layout(stamp);
    }
    static std::uint64_t NewLayoutStamp() { return ++layoutStamp_; }
    static std::uint64_t structureVersion() { return structureVersion_; }
    static void NoteStructureChange() { ++structureVersion_; }

private:
    static inline std::uint64_t layoutStamp_ = 0;
    static inline std::uint64_t structureVersion_ = 1;

    // What frame_ was last computed from; when a pass finds the same, the frame stands.
    struct Placement {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        std::uint64_t parentRevision = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    const UiFrame& Layout(std::uint64_t stamp) const;
    void Place(const UiFrame& parent) const;
    bool LinkValid() const;
    void Relink() const;
    void PlaceIn(const UiFrame& parent) const;

    // Kept together: a hit test reads these for every element.
    mutable std::uint64_t frameStamp_ = 0;
    mutable std::uint64_t linkVersion_ = 0;
    mutable UiFrame frame_;
    mutable Placement placement_{};
    // The link to what this element is laid out in: its own canvas, the nearest ancestor with a
    // RectTransform or a Canvas, or nothing; with the objects walked to find it, to notice moves.
    // The parent is kept by address, which a hit test can compare without reading the parent:
    // its address can only come back for another object after it is freed, and freeing a
    // RectTransform or a Canvas already moves the structure version. Further objects walked
    // through (ones without a RectTransform) are kept by handle.
    mutable const RectTransform* parentRect_ = nullptr;
    mutable const Canvas* linkCanvas_ = nullptr;
    mutable const Transform* linkParent_ = nullptr;
    mutable bool ownCanvas_ = false;
    mutable bool linkReachedRoot_ = false;
    mutable std::vector<Object::Handle> linkFurther_;
};

}  // namespace engine
