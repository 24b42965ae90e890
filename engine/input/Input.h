// This frame's pointer and key input as behaviours read it.
#pragma once

#include <bitset>
#include <span>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

// This frame's input, as behaviours read it: the primary pointer's pressed-this-frame, held and
// released-this-frame states, its position (pixels, origin bottom-left) and the keys pressed this
// frame. The frame loop calls BeginFrame once per frame in the input step; the state then holds
// until the next BeginFrame.
//
// The flags come from the frame's events in order, so nothing is lost when a press and its release
// land in one frame: PointerDown and PointerUp are then both true, and PointerHeld is false because
// the pointer ended the frame up. A press while already held, or a release while up, changes no
// flag but still moves the pointer to where it happened.
class Input {
public:
    void BeginFrame(InputSource& source, double realTimeSinceStart);
    void BeginFrame(std::span<const InputEvent> events);

    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }
    // Where the pointer last went down; with PointerPosition it tells a drag from a tap.
    glm::vec2 PointerPressPosition() const { return pointerPressPosition_; }

    bool KeyDown(Key key) const { return keysDown_.test(static_cast<std::size_t>(key)); }

private:
    void Apply(const InputEvent& event);

    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    glm::vec2 pointerPosition_{0.0f};
    glm::vec2 pointerPressPosition_{0.0f};
    std::bitset<kKeyCount> keysDown_;
};

}  // namespace engine
