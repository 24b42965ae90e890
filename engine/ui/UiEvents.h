// Pointer events of a UI element bound to behaviour methods in scene data.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/MethodBinding.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

// Pointer events of a UI element bound to behaviour methods in scene data:
//   { "type": "UiEvents", "onPointerDown": [ {"target": "/Hud/Shop#ShopButton", "method":
//   "PointerDown"} ],
//     "onClick": [ {"target": "/Hud/Shop#ShopButton", "method": "Open", "arg": 2} ] }
// Each event calls its bindings in list order; each call runs inside the world's fault guard,
// so one failing binding does not stop the next.
class UiEvents : public Behaviour, public UiPointerHandler {
    ENGINE_CLASS(UiEvents);

public:
    std::vector<MethodBinding> onPointerDown;
    std::vector<MethodBinding> onPointerUp;
    std::vector<MethodBinding> onPointerEnter;
    std::vector<MethodBinding> onPointerExit;
    std::vector<MethodBinding> onClick;

    void OnPointerEnter(const UiPointerEvent&) override { Fire(onPointerEnter); }
    void OnPointerExit(const UiPointerEvent&) override { Fire(onPointerExit); }
    void OnPointerDown(const UiPointerEvent&) override { Fire(onPointerDown); }
    void OnPointerUp(const UiPointerEvent&) override { Fire(onPointerUp); }
    void OnPointerClick(const UiPointerEvent&) override { Fire(onClick); }

private:
    static void Fire(const std::vector<MethodBinding>& bindings);
};

}  // namespace engine
