#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT(Image) {
    r.Field("sprite", &Image::sprite)
        .Field("colour", &Image::colour)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("materialOverride", &Image::materialOverride)
        .Field("raycastTarget", &Image::raycastTarget);
}

float Image::drawnFraction() const {
    if (fillMethod == ImageFillMethod::None) return 1.0f;
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

ImageFillOrigin Image::fillStart() const {
    const bool across = fillOrigin == ImageFillOrigin::Left || fillOrigin == ImageFillOrigin::Right;
    switch (fillMethod) {
        case ImageFillMethod::Horizontal: return across ? fillOrigin : ImageFillOrigin::Left;
        case ImageFillMethod::Vertical: return across ? ImageFillOrigin::Bottom : fillOrigin;
        default: return fillOrigin;
    }
}

}  // namespace engine
