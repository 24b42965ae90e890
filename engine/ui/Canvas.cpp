// The root of a screen-space UI, scaling its reference resolution to the screen.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(Canvas) {
    r.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("fitSafeArea", &Canvas::fitSafeArea);
}

Canvas::Canvas() { RectTransform::NoteStructureChange(); }
Canvas::~Canvas() { RectTransform::NoteStructureChange(); }

// Blends the two ratios as logarithms, so doubling one side and halving the other cancel out at
// 0.5. For a reference of 800 x 600 on 1600 x 600, a match of 0 gives 2, 1 gives 1 and 0.5 gives
// about 1.41.
float Canvas::ScaleFor(glm::vec2 screenPixels) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float w = std::log2(screenPixels.x / referenceResolution.x);
    const float h = std::log2(screenPixels.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

// Within one stamp the stored frame is returned without looking at the screen again.
const UiFrame& Canvas::FrameAt(std::uint64_t stamp) const {
    if (frameStamp_ == stamp) return frame_;
    const Screen& screen = world().Service<Screen>();
    const glm::vec2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const float factor = ScaleFor(pixels);
    const ScreenArea area = fitSafeArea ? screen.safeArea() : ScreenArea{glm::vec2(0.0f), pixels};
    frameStamp_ = stamp;
    // A null canvas marks a frame not yet filled in. If area and scale are unchanged, the old
    // revision stays, so the frame does not look new.
    if (frame_.canvas && frame_.screen.min == area.min && frame_.screen.max == area.max &&
        frame_.scale.x == factor)
        return frame_;
    // In canvas units, centred on zero: 1600 pixels at factor 2 run from -400 to 400.
    const glm::vec2 units = (area.max - area.min) / factor;
    frame_.origin = (area.min + area.max) * 0.5f;
    frame_.scale = glm::vec2(factor);
    frame_.parentScale = glm::vec2(factor);
    frame_.local = {-units * 0.5f, units * 0.5f};
    frame_.screen = {area.min, area.max};
    frame_.canvas = const_cast<Canvas*>(this);
    frame_.revision = UiFrame::NewRevision();
    return frame_;
}

// Takes a new stamp so that a screen resized since the last layout is noticed.
float Canvas::scaleFactor() const { return FrameAt(RectTransform::NewLayoutStamp()).scale.x; }

glm::vec2 Canvas::size() const { return FrameAt(RectTransform::NewLayoutStamp()).local.size(); }

}  // namespace engine
