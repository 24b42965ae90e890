// Keyboard keys by place, and their names as debug scenes and input scripts write them.
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {

// In enumerator order: the name of key k is kNames[k].
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Left",
    "Right",
    "Up",
    "Down",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Semicolon",
    "Quote",
    "BackQuote",
    "Comma",
    "Period",
    "Slash",
    "Backslash",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "KeypadPeriod",
    "KeypadEnter",
    "Pause",
    "Print",
};
// With a name too few, the array's last element would be an empty string and this would fail; a
// name too many does not compile. Only the last name is compared, so a new key must go in at the
// same place here and in the enum.
static_assert(kNames.back() == "Print", "one name per key, in enumerator order");

// Changes ASCII letters only, whatever the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Without this, b[i] could run past the end of b, and "F1" would match "F10".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value cast from outside the enum gives "Unknown" instead of reading past the table.
    return index < kNames.size() ? kNames[index] : std::string_view{"Unknown"};
}

// Walks the table in order; the index of the match is the enumerator's value. "space" matches at
// index 36, after 26 letters and 10 digits, while "1" matches nothing because that key is named
// Alpha1.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
