// Which of the game's own keys a saved key is, by the table of them.
#include "state/SaveKeys.h"

#include <charconv>

namespace save_keys {

bool Entry::Names(std::string_view key) const {
    switch (form) {
        case Form::Fixed:
        case Form::Retired: return key == name;
        case Form::Numbered: {
            if (!key.starts_with(name)) return false;
            // Only the text For(number) makes: "passedlevel03" or "passedlevel+3" is no level's
            // key.
            const std::string_view digits = key.substr(name.size());
            int number = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number);
            return error == std::errc{} && end == digits.data() + digits.size() &&
                   std::to_string(number) == digits;
        }
        case Form::PerObject: break;
    }
    return false;
}

const Entry* OwnEntry(std::string_view key) {
    const auto found =
        std::ranges::find_if(kTable, [key](const Entry& entry) { return entry.Names(key); });
    return found == kTable.end() ? nullptr : &*found;
}

}  // namespace save_keys
