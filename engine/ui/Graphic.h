// Base of the drawn UI elements: a colour and whether the element takes pointer hits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/anim/AlphaTarget.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiEventSystem;

// Base of the drawn UI elements (images, text labels): a colour, whose alpha clips can fade, and
// whether the element takes pointer hits. While enabled on an active object it is registered with
// the world's UiEventSystem, which hit-tests it within its RectTransform's screen rectangle;
// without a RectTransform, or on no canvas, it is neither drawn nor hit. Hits ignore the colour:
// a fully transparent raycast target still takes the pointer.
// A subclass that overrides OnEnable or OnDisable calls Graphic's.
class Graphic : public Behaviour, public AlphaTarget {
public:
    Colour colour;
    bool raycastTarget = true;

    ~Graphic() override;

    float alpha() const override { return colour.a; }
    void SetAlpha(float alpha) override { colour.a = alpha; }

    RectTransform* rectTransform() const {
        if (rectVersion_ != RectTransform::structureVersion()) {
            rect_ = GetComponent<RectTransform>();
            rectVersion_ = RectTransform::structureVersion();
        }
        return rect_;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiEventSystem;
    UiEventSystem* registry_ = nullptr;
    std::size_t registryIndex_ = 0;
    mutable RectTransform* rect_ = nullptr;
    mutable std::uint64_t rectVersion_ = 0;
};

}  // namespace engine
