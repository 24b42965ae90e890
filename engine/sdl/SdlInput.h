// The window's mouse, touch and keys as the game's primary pointer and key presses.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine::sdl {

// The window's input as the game reads it: the left mouse button and the first finger on a
// touch screen are the primary pointer, and key presses (not auto-repeats) feed the keys pressed
// this frame. The window's event pump hands every event to Handle; Poll then returns what
// happened since the last poll, in order.
//
// Positions are converted from window coordinates (origin top-left, in the window's own units)
// to pixels of the drawable with the origin bottom-left, which is what the Screen service holds;
// SetWindowSize keeps the two sizes (they differ on high-density displays).
// While a finger is down, other fingers and the mouse are ignored, and the mouse events SDL makes
// up from touches are never counted twice. Consecutive moves between two polls collapse into one.
// A poll returns events up to the second press in it; that press and what follows wait for the
// next poll, so two quick taps are two taps in two frames (the game's input holds one press per
// frame) and whatever the first tap opened is there for the second.
class SdlInput final : public InputSource {
public:
    void SetWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels);
    void Handle(const SDL_Event& event);
    std::vector<InputEvent> Poll(double realTimeSinceStart) override;

private:
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromTouch(float x, float y) const;
    void Push(InputEvent event);
    void HandleMouse(const SDL_Event& event);
    void HandleTouch(const SDL_Event& event);

    glm::vec2 windowUnits_{1.0f};
    glm::vec2 pixels_{1.0f};
    std::optional<std::int64_t> finger_;
    bool mouseDown_ = false;
    std::vector<InputEvent> pending_;
};

}  // namespace engine::sdl
