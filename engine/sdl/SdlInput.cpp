// The window's mouse, touch and keys as the game's primary pointer and key presses.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include <glm/common.hpp>

namespace engine::sdl {

namespace {

// SDL scancodes name keys by place, as Key does.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, Key>, 34> kNamedKeys{{
    {SDL_SCANCODE_SPACE, Key::Space},         {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},       {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},       {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},             {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},   {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},         {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},           {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},       {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket}, {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},    {SDL_SCANCODE_GRAVE, Key::BackQuote},
    {SDL_SCANCODE_COMMA, Key::Comma},         {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},         {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},   {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},        {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_PAUSE, Key::Pause},         {SDL_SCANCODE_PRINTSCREEN, Key::Print},
}};
// clang-format on

template <class E>
E Offset(E first, int by) {
    // Works only while the enumerators of a run follow one another in Key as they do in SDL:
    // SDL_SCANCODE_D is 3 past A, so it yields the value 3 past Key::A.
    return static_cast<E>(static_cast<int>(first) + by);
}

// Tries the contiguous runs by arithmetic, then the rest of the keypad, then searches kNamedKeys.
// A key found in none of them gives nullopt, and Handle drops it.
std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Offset(Key::A, code - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Offset(Key::Alpha1, code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return Key::Alpha0;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Offset(Key::F1, code - SDL_SCANCODE_F1);
    // The keypad run also goes 1..9 and then 0, so 0 is left to the switch.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return Offset(Key::Keypad1, code - SDL_SCANCODE_KP_1);
    switch (code) {
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        default: break;
    }
    for (const auto& [scancode, key] : kNamedKeys)
        if (scancode == code) return key;
    return std::nullopt;
}

}  // namespace

void SdlInput::SetWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels) {
    // At least 1 on each axis, because FromWindow divides by the window size and a size of 0 would
    // give infinite or NaN positions.
    windowUnits_ = glm::max(glm::vec2(windowUnits), glm::vec2(1.0f));
    pixels_ = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
}

// Scales window units to pixels and flips y, so the result counts up from the bottom. In a window
// of 800 x 600 units and 1600 x 1200 pixels, (100, 50) becomes (200, 1100).
glm::vec2 SdlInput::FromWindow(float x, float y) const {
    const glm::vec2 scale = pixels_ / windowUnits_;
    return {x * scale.x, (windowUnits_.y - y) * scale.y};
}

// SDL gives touches as fractions of the window, so only the pixel size matters: (0.25, 0.25) at
// 1600 x 1200 becomes (400, 900).
glm::vec2 SdlInput::FromTouch(float x, float y) const {
    return {x * pixels_.x, (1.0f - y) * pixels_.y};
}

// Merges a run of moves into its latest position. Only the last queued event is looked at, so a
// move never jumps over a press or release: move, move, press, move is kept as move, press, move.
void SdlInput::Push(InputEvent event) {
    if (event.kind == InputEvent::Kind::PointerMove && !pending_.empty() &&
        pending_.back().kind == InputEvent::Kind::PointerMove) {
        pending_.back() = event;
        return;
    }
    pending_.push_back(event);
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: HandleMouse(event); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: HandleTouch(event); break;
        case SDL_KEYDOWN:
            // A held key makes the system send repeats; only the first press counts.
            if (event.key.repeat) break;
            if (const std::optional<Key> key = KeyOf(event.key.keysym.scancode))
                Push(InputEvent::KeyPress(*key));
            break;
        default: break;
    }
}

void SdlInput::HandleMouse(const SDL_Event& event) {
    // While a finger is the pointer the mouse is ignored. A finger is accepted only when
    // mouseDown_ is false, so this cannot swallow the release of a mouse press already passed on.
    if (finger_) return;
    if (event.type == SDL_MOUSEMOTION) {
        // SDL can also report touches as mouse events under this id. HandleTouch already deals
        // with the finger, so taking these too would double each event.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        Push(InputEvent::Move(
            FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const glm::vec2 at = FromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    // Remembered so that HandleTouch refuses a finger while the button is held.
    mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
    Push(mouseDown_ ? InputEvent::Press(at) : InputEvent::Release(at));
}

void SdlInput::HandleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    const glm::vec2 at = FromTouch(touch.x, touch.y);
    if (event.type == SDL_FINGERDOWN) {
        // The first pointer down wins. A finger refused here stays ignored until it lifts, since
        // its id never gets into finger_.
        if (finger_ || mouseDown_) return;
        finger_ = touch.fingerId;
        Push(InputEvent::Press(at));
        return;
    }
    // Lets through only the finger whose press was queued, so the moves and release that follow a
    // press belong to the same finger.
    if (!finger_ || *finger_ != touch.fingerId) return;
    if (event.type == SDL_FINGERUP) {
        finger_.reset();
        Push(InputEvent::Release(at));
    } else {
        Push(InputEvent::Move(at));
    }
}

// Hands over the queue up to, but not including, the second pointer press, so one call returns at
// most one. With press, release, press, release queued, the first call returns the first pair and
// the next call the other. The time argument is not used.
std::vector<InputEvent> SdlInput::Poll(double) {
    const auto isPress = [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::PointerPress;
    };
    auto second = std::find_if(pending_.begin(), pending_.end(), isPress);
    // The search restarts one past the first press. The check matters because stepping past end()
    // is undefined; with fewer than two presses `second` is end() and everything is returned.
    if (second != pending_.end()) second = std::find_if(second + 1, pending_.end(), isPress);
    std::vector<InputEvent> now(pending_.begin(), second);
    // Copied before erasing, as the erase invalidates `second`. What remains keeps its order for
    // the next call.
    pending_.erase(pending_.begin(), second);
    return now;
}

}  // namespace engine::sdl
