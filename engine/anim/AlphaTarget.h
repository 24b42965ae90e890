// Something whose opacity a clip's alpha track animates: an image or a sprite.
#pragma once

namespace engine {

// Something whose opacity a clip can animate: an image or a sprite renderer implements it next to
// being a component, and a clip's alpha track finds it on its target object by a cross-cast over
// that object's components. Alpha runs from 0 (invisible) to 1 (opaque).
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float) = 0;
};

}  // namespace engine
