#pragma once

#include <string>

#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/EnumInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

// How much of an image is drawn: all of it (None), or the fillAmount fraction of it, growing
// across (Horizontal), up or down (Vertical), or as a sweep around its centre (Radial360).
ENGINE_ENUM(ImageFillMethod, None, Horizontal, Vertical, Radial360);
// The edge a fill starts from. Horizontal fills take Left or Right and vertical fills Bottom or
// Top; any other origin means the usual start (Left, Bottom). A radial sweep starts at the middle
// of the named edge.
ENGINE_ENUM(ImageFillOrigin, Bottom, Top, Left, Right);

// A UI image: a sprite tinted by the colour, drawn in the element's rectangle, optionally
// partly filled, with an optional named material in place of the default look. The material
// override is a name that the renderer resolves; empty means none.
class Image : public Graphic {
    ENGINE_CLASS(Image);

public:
    SpriteRef sprite;
    ImageFillMethod fillMethod = ImageFillMethod::None;
    ImageFillOrigin fillOrigin = ImageFillOrigin::Bottom;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    std::string materialOverride;

    bool hasMaterialOverride() const { return !materialOverride.empty(); }
    // The fraction that is drawn: fillAmount clamped to [0, 1], or 1 without a fill method.
    float drawnFraction() const;
    // The edge the fill starts from, with an origin that does not fit the method replaced.
    ImageFillOrigin fillStart() const;
};

}  // namespace engine
