// A preferences key declared with its value type and the value it reads as when nothing is saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The three kinds of value the store keeps, under the names a saved file gives them.
enum class PrefsType { Int, Float, String };

// "int", "float" or "string".
std::string_view PrefsTypeName(PrefsType type);
// The type a name names; none for any other text.
std::optional<PrefsType> PrefsTypeNamed(std::string_view name);
PrefsType PrefsTypeOf(const PrefsStore::Value& value);

// How a key of type T is read and written: a text key takes its default and its new value as views
// and reads back a string.
template <typename T>
struct PrefsValue;
template <>
struct PrefsValue<std::int32_t> {
    static constexpr PrefsType type = PrefsType::Int;
    using Given = std::int32_t;
};
template <>
struct PrefsValue<float> {
    static constexpr PrefsType type = PrefsType::Float;
    using Given = float;
};
template <>
struct PrefsValue<std::string> {
    static constexpr PrefsType type = PrefsType::String;
    using Given = std::string_view;
};

// A key of the store with its type and its fallback: what a read gives while the key is missing or
// holds another type. Every read and write of the key goes through it, so a caller names the key
// once and never repeats its default. Name is a view for keys declared as constants and a string
// for a key whose name is made at run time.
template <typename T, typename Name = std::string_view>
class PrefsKey {
public:
    using Given = typename PrefsValue<T>::Given;
    static constexpr PrefsType type = PrefsValue<T>::type;

    constexpr PrefsKey(Name name, Given fallback) : name_(std::move(name)), fallback_(fallback) {}

    constexpr std::string_view name() const { return name_; }
    constexpr Given fallback() const { return fallback_; }

    T Read(const PrefsStore& prefs) const {
        if constexpr (type == PrefsType::Int) return prefs.GetInt(name_, fallback_);
        else if constexpr (type == PrefsType::Float) return prefs.GetFloat(name_, fallback_);
        else return prefs.GetString(name_, fallback_);
    }

    void Write(PrefsStore& prefs, Given value) const {
        if constexpr (type == PrefsType::Int) prefs.SetInt(name_, value);
        else if constexpr (type == PrefsType::Float) prefs.SetFloat(name_, value);
        else prefs.SetString(name_, value);
    }

    bool IsSaved(const PrefsStore& prefs) const { return prefs.HasKey(name_); }
    void Delete(PrefsStore& prefs) const { prefs.DeleteKey(name_); }

private:
    Name name_;
    Given fallback_;
};

}  // namespace engine
