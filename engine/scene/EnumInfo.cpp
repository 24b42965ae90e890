// The names of reflected enums' values, for scene data and messages.
#include "engine/scene/EnumInfo.h"

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

// A name's position becomes its value: "Idle, Walk, Run" makes Run 2. The list must therefore
// follow values that count up from 0 without gaps. Blank items are dropped, so a trailing comma
// adds no name.
EnumDesc MakeEnumDesc(std::string_view typeName, std::string_view valueList) {
    EnumDesc desc{std::string(typeName), {}};
    while (!valueList.empty()) {
        std::size_t comma = valueList.find(',');
        std::string_view item = Trim(valueList.substr(0, comma));
        if (!item.empty()) desc.names.emplace_back(item);
        // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the last item
        // would repeat forever.
        if (comma == std::string_view::npos) break;
        valueList.remove_prefix(comma + 1);
    }
    return desc;
}

std::optional<int> EnumDesc::ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

std::string_view EnumDesc::NameOf(int value) const {
    // An unknown value gives an empty view; otherwise the view points into names and lasts only as
    // long as that string does.
    if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return {};
    return names[static_cast<std::size_t>(value)];
}

std::string EnumDesc::Listing() const {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace engine
