// The root of a screen-space UI, scaling its reference resolution to the screen.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/EnumInfo.h"
#include "engine/ui/UiFrame.h"

namespace engine {

// How a canvas turns its reference resolution into screen pixels.
ENGINE_ENUM(CanvasScaleMode, ScaleWithScreenSize, ConstantPixelSize);

// The root of a screen-space UI. Its rectangle covers the whole screen (the Screen service's
// size); UI elements below it are laid out in canvas units and drawn over the world, canvases
// with a higher sortOrder over those with a lower one (ties: the later in the hierarchy on top).
//
// Scaling with the screen size: with log2 ratios w = log2(screen width / reference width) and
// h = log2(screen height / reference height), scaleFactor = 2^(w + (h - w) * matchWidthOrHeight),
// so 0 keeps the reference width across the screen, 1 the reference height, and values between
// blend them. Constant pixel size: one canvas unit is one pixel.
// A canvas that fits the safe area (the HUD's) lays its elements out in the screen's safe area
// (Screen::safeArea) instead of the whole screen, at the same scale factor, so nothing anchored
// to its edges sits under a notch. A canvas object's own RectTransform, if any, reads as the
// canvas rectangle; its authored anchors and sizes play no part. A disabled canvas takes no
// pointer events.
class Canvas : public Behaviour {
    ENGINE_CLASS(Canvas);

public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    std::int32_t sortOrder = 0;
    bool fitSafeArea = false;

    Canvas();
    ~Canvas() override;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units: the screen size divided by the scale factor.
    glm::vec2 size() const;

    // The layout frame for one layout pass (engine: RectTransform, UiEventSystem).
    const UiFrame& FrameAt(std::uint64_t stamp) const;

private:
    float ScaleFor(glm::vec2 screenPixels) const;

    mutable UiFrame frame_;
    mutable std::uint64_t frameStamp_ = 0;
};

}  // namespace engine
