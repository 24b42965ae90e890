// A UI image: a sprite, sliced or filled across, up or round, tinted.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/EnumInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// How much of an image is drawn: all of it (None), or the fillAmount fraction of it, growing
// across (Horizontal), up or down (Vertical), or as a sweep around its centre (Radial360).
ENGINE_ENUM(ImageFillMethod, None, Horizontal, Vertical, Radial360);
// The edge a fill starts from. Horizontal fills take Left or Right and vertical fills Bottom or
// Top; any other origin means the usual start (Left, Bottom). A radial sweep starts at the middle
// of the named edge.
ENGINE_ENUM(ImageFillOrigin, Bottom, Top, Left, Right);

// One piece of a sliced image: the part of the sprite (pixels, origin at the sprite's top-left,
// as in its file) and where it goes on screen (pixels, origin bottom-left).
struct ImageSlice {
    UiRect source;
    UiRect screen;
};

// A UI image: a sprite tinted by the colour, drawn in the element's rectangle, optionally
// partly filled, with an optional named material in place of the default look. The material
// override is a name that the renderer resolves; empty means none.
//
// Nine-slice: a `border` (left, bottom, right, top, in sprite pixels; all 0: none) keeps a rounded
// frame's corners at their size however the image is stretched: the corners are drawn at one
// canvas unit per sprite pixel, the edges stretch along their side and the centre both ways. A
// rectangle too small for two borders shrinks them alike, so the corners meet and never overlap.
class Image : public Graphic {
    ENGINE_CLASS(Image);

public:
    SpriteRef sprite;
    ImageFillMethod fillMethod = ImageFillMethod::None;
    ImageFillOrigin fillOrigin = ImageFillOrigin::Bottom;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    std::string materialOverride;
    glm::vec4 border{0.0f};

    bool hasMaterialOverride() const { return !materialOverride.empty(); }
    // The fraction that is drawn: fillAmount clamped to [0, 1], or 1 without a fill method.
    float drawnFraction() const;
    // The edge the fill starts from, with an origin that does not fit the method replaced.
    ImageFillOrigin fillStart() const;
    // The pieces to draw for an element covering `screen`, of a sprite `spriteSize` pixels large,
    // at `canvasScale` screen pixels per canvas unit: one piece (the whole sprite) without a
    // border.
    std::vector<ImageSlice> Slices(const UiRect& screen, glm::vec2 spriteSize,
                                   float canvasScale) const;
};

}  // namespace engine
