// A UI image: a sprite, sliced or filled across, up or round, tinted.
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

// Works out which parts of a sprite are drawn where, and exposes an image's fields to reflection.
// Two helpers turn the raw fill fields into usable values, while Slices pairs up to nine regions
// of the sprite with regions of the screen rectangle. All of them only read the fields, so they
// need no order of calls.
ENGINE_REFLECT(Image) {
    r.Field("sprite", &Image::sprite)
        .Field("colour", &Image::colour)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("materialOverride", &Image::materialOverride)
        .Field("border", &Image::border)
        .Field("raycastTarget", &Image::raycastTarget);
}

float Image::drawnFraction() const {
    if (fillMethod == ImageFillMethod::None) return 1.0f;
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

// Radial and unfilled images keep their origin as set. A horizontal fill set to Bottom starts at
// Left, and a vertical one set to Right starts at Bottom.
ImageFillOrigin Image::fillStart() const {
    const bool across = fillOrigin == ImageFillOrigin::Left || fillOrigin == ImageFillOrigin::Right;
    switch (fillMethod) {
        case ImageFillMethod::Horizontal: return across ? fillOrigin : ImageFillOrigin::Left;
        case ImageFillMethod::Vertical: return across ? ImageFillOrigin::Bottom : fillOrigin;
        default: return fillOrigin;
    }
}

std::vector<ImageSlice> Image::Slices(const UiRect& screen, glm::vec2 spriteSize,
                                      float canvasScale) const {
    const glm::vec4 b = glm::max(border, glm::vec4(0.0f));
    if (b == glm::vec4(0.0f)) return {{{glm::vec2(0.0f), spriteSize}, screen}};
    // On screen, the left and right (bottom and top) borders, shrunk alike when they do not fit.
    const glm::vec2 size = screen.size();
    // Scales two opposite borders to pixels within the room they share. Borders 20 and 30 at scale
    // 2 want 100 pixels; in a room of 50 they shrink by half, to 20 and 30. The want > 0 test
    // keeps zero borders out of the division.
    const auto fit = [&](float low, float high, float room) {
        const float want = (low + high) * canvasScale;
        const float shrink = want > room && want > 0 ? room / want : 1.0f;
        return glm::vec2(low, high) * canvasScale * shrink;
    };
    const glm::vec2 across = fit(b.x, b.z, size.x), up = fit(b.y, b.w, size.y);
    const float xs[4] = {screen.min.x, screen.min.x + across.x, screen.max.x - across.y,
                         screen.max.x};
    const float ys[4] = {screen.min.y, screen.min.y + up.x, screen.max.y - up.y, screen.max.y};
    // Sprite columns left to right; rows top-down, so the bottom piece is the sprite's last rows.
    const float sx[4] = {0.0f, b.x, spriteSize.x - b.z, spriteSize.x};
    const float sy[4] = {spriteSize.y, spriteSize.y - b.y, b.w, 0.0f};
    std::vector<ImageSlice> slices;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const UiRect on{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            // Zero borders and a centre squeezed away give empty pieces: with only a left border
            // set, two pieces remain.
            if (on.size().x <= 0 || on.size().y <= 0) continue;
            slices.push_back({{{sx[column], sy[row + 1]}, {sx[column + 1], sy[row]}}, on});
        }
    return slices;
}

}  // namespace engine
