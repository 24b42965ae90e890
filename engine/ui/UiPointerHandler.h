// What a game class implements to handle pointer events on its own UI element.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// What a pointer event handler is told.
struct UiPointerEvent {
    glm::vec2 position{0.0f};       // where the pointer is, in pixels (origin bottom-left)
    glm::vec2 pressPosition{0.0f};  // where it last went down
    GameObject* element = nullptr;  // the topmost raycast target under the pointer, or none
};

// Implemented next to Behaviour by a game class that handles pointer events on its own UI
// element (the UiEventSystem finds it by a cross-cast over the object's components):
//   class BuyButton : public engine::Behaviour, public engine::UiPointerHandler { ... };
// Every handler gets the events while its behaviour is active and enabled; a hook that throws is
// a fault of that behaviour. See UiEventSystem for who receives which event.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerEnter(const UiPointerEvent&) {}
    virtual void OnPointerExit(const UiPointerEvent&) {}
    virtual void OnPointerDown(const UiPointerEvent&) {}
    virtual void OnPointerUp(const UiPointerEvent&) {}
    virtual void OnPointerClick(const UiPointerEvent&) {}
};

}  // namespace engine
