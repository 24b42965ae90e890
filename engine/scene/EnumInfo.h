// The names of reflected enums' values, for scene data and messages.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// The names of an enum's values, in value order from 0, for scene data and messages.
struct EnumDesc {
    std::string typeName;
    std::vector<std::string> names;

    std::optional<int> ValueOf(std::string_view name) const;
    std::string_view NameOf(int value) const;  // "" when out of range
    std::string Listing() const;               // "Coconut, Fish, Milk"
};

// Splits the text of a macro's value list ("Coconut, Fish = 1, Milk") into names.
EnumDesc MakeEnumDesc(std::string_view typeName, std::string_view valueList);

// The names of a reflected enum's values: ENGINE_ENUM declares EngineEnumDesc(E) beside the enum,
// found by argument-dependent lookup, so enums may live in any namespace.
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    { EngineEnumDesc(e) } -> std::same_as<const EnumDesc&>;
};

template <ReflectedEnum E>
const EnumDesc& EnumDescOf() {
    return EngineEnumDesc(E{});
}

template <ReflectedEnum E>
std::string_view EnumName(E value) {
    return EnumDescOf<E>().NameOf(static_cast<int>(value));
}

}  // namespace engine

// Declares `enum class Name : int { values... }` whose values are their positions from 0, and
// its names for scene data. Use at namespace scope; the values may not carry initialisers.
#define ENGINE_ENUM(Name, ...)                                                              \
    enum class Name : int { __VA_ARGS__ };                                                  \
    [[maybe_unused]] inline const ::engine::EnumDesc& EngineEnumDesc(Name) {                \
        static const ::engine::EnumDesc desc = ::engine::MakeEnumDesc(#Name, #__VA_ARGS__); \
        return desc;                                                                        \
    }
