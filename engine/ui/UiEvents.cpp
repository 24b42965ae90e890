// Pointer events of a UI element bound to behaviour methods in scene data.
#include "engine/ui/UiEvents.h"

namespace engine {

ENGINE_REFLECT(UiEvents) {
    r.Field("onPointerDown", &UiEvents::onPointerDown)
        .Field("onPointerUp", &UiEvents::onPointerUp)
        .Field("onPointerEnter", &UiEvents::onPointerEnter)
        .Field("onPointerExit", &UiEvents::onPointerExit)
        .Field("onClick", &UiEvents::onClick);
}

void UiEvents::Fire(const std::vector<MethodBinding>& bindings) {
    // A bound method may add bindings to this very list; index, and copy the one being called.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a reference could dangle
        const MethodBinding binding = bindings[i];
        binding.Invoke();
    }
}

}  // namespace engine
