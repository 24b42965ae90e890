// Keyboard keys by place, and their names as debug scenes and input scripts write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A key on the keyboard, by its place rather than by the character it types (the key left of
// Alpha1 is BackQuote whatever the layout prints on it). Debug scenes, the advert recorder and
// input scripts name keys by the text KeyName returns, which is the enumerator's own name.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    Backslash,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod, KeypadEnter,
    Pause, Print,
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Print) + 1;

// The key's name, e.g. "A", "Alpha1", "Space", "F5"; never empty.
std::string_view KeyName(Key key);

// The key with this name, ignoring case ("space" and "SPACE" are Space); none for any other text.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
