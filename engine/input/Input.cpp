// This frame's pointer and key input as behaviours read it.
#include "engine/input/Input.h"

namespace engine {

// Starts a frame by clearing the flags that last one frame, then runs the frame's events through
// Apply in order. The held state and both positions carry over from the frame before.
void Input::BeginFrame(InputSource& source, double realTimeSinceStart) {
    const std::vector<InputEvent> events = source.Poll(realTimeSinceStart);
    BeginFrame(events);
}

void Input::BeginFrame(std::span<const InputEvent> events) {
    pointerDown_ = false;
    pointerUp_ = false;
    keysDown_.reset();
    for (const InputEvent& event : events) Apply(event);
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerPress:
            pointerPosition_ = event.position;
            // The repeated press leaves the press position alone, so a drag is still measured from
            // where it began.
            if (pointerHeld_) return;
            pointerHeld_ = true;
            pointerDown_ = true;
            pointerPressPosition_ = event.position;
            return;
        case InputEvent::Kind::PointerRelease:
            pointerPosition_ = event.position;
            if (!pointerHeld_) return;
            pointerHeld_ = false;
            pointerUp_ = true;
            return;
        case InputEvent::Kind::PointerMove: pointerPosition_ = event.position; return;
        case InputEvent::Kind::KeyPress:
            // bitset::set throws on an index outside its range, so a key value of kKeyCount or
            // more is ignored.
            if (static_cast<std::size_t>(event.key) < kKeyCount)
                keysDown_.set(static_cast<std::size_t>(event.key));
            return;
    }
}

}  // namespace engine
