/*
 * Maps the store's value types to their saved names and back, and a held value to its type; the
 * name lookup searches through the naming function, so both directions share one spelling.
 */
#include "engine/prefs/PrefsKey.h"

#include <variant>

namespace engine {

std::string_view PrefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "int";
        case PrefsType::Float: return "float";
        case PrefsType::String: break;
    }
    return "string";
}

std::optional<PrefsType> PrefsTypeNamed(std::string_view name) {
    for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String})
        if (PrefsTypeName(type) == name) return type;
    return std::nullopt;
}

// Anything neither int nor float is a string, since the variant has three alternatives.
PrefsType PrefsTypeOf(const PrefsStore::Value& value) {
    if (std::holds_alternative<std::int32_t>(value)) return PrefsType::Int;
    if (std::holds_alternative<float>(value)) return PrefsType::Float;
    return PrefsType::String;
}

}  // namespace engine
