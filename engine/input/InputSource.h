// Where input comes from: the window or a script, polled once a frame for its events.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

// One thing that happened to the primary pointer or the keyboard. Pointer positions are in
// pixels with the origin at the bottom-left of the screen.
struct InputEvent {
    enum class Kind { PointerPress, PointerRelease, PointerMove, KeyPress };

    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};  // pointer events
    Key key = Key::A;          // key presses

    static InputEvent Press(glm::vec2 at) { return {Kind::PointerPress, at, Key::A}; }
    static InputEvent Release(glm::vec2 at) { return {Kind::PointerRelease, at, Key::A}; }
    static InputEvent Move(glm::vec2 to) { return {Kind::PointerMove, to, Key::A}; }
    static InputEvent KeyPress(Key key) { return {Kind::KeyPress, glm::vec2{0.0f}, key}; }

    bool operator==(const InputEvent&) const = default;
};

// Where input comes from: the window's mouse, touch and keyboard, or a script. The frame loop
// polls it once per frame, in the input step; each poll returns, in the order they happened,
// the events since the previous poll, and never returns an event twice.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual std::vector<InputEvent> Poll(double realTimeSinceStart) = 0;
};

}  // namespace engine
