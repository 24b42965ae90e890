// A parsed JSON document as the scene reader sees it, keys in file order, problems located.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A JSON document: as the scene reader sees it, and as the programs build what they write (the
// simulator's report, the save export). Objects keep their keys in file (or insertion) order, so
// problems come out in the order of the text and a written document reads as it was built.
// Parsing refuses nesting deeper than a limit (the reader's recursion follows the nesting) and
// reports a key written twice in one object; each problem names the line and column, or the key's
// place in the document.
class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Unsigned, Float, String, Array, Object };
    struct Member;

    static constexpr std::size_t kMaxDepth = 64;

    // Values convert implicitly, so that building reads like the document: Set("seed", seed).
    JsonValue() = default;
    JsonValue(bool value);
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) JsonValue(T value);
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);
    static JsonValue Array();
    static JsonValue Object();

    // The document in `text`, or nullopt when it is not JSON; `problems` receives the syntax
    // problem and every key written twice (the document is still returned for those).
    static std::optional<JsonValue> Parse(std::string_view text,
                                          std::vector<std::string>& problems);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const {
        return kind_ == Kind::Int || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return bool_; }
    std::int64_t integer() const { return int_; }            // Kind::Int
    std::uint64_t unsignedInteger() const { return uint_; }  // Kind::Unsigned (above INT64_MAX)
    double number() const;                                   // any number, as a double
    const std::string& string() const { return string_; }
    std::string& string() { return string_; }
    const std::vector<JsonValue>& items() const { return items_; }
    std::vector<JsonValue>& items() { return items_; }
    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>& members() { return members_; }
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);

    // An object's member by that key, replaced in its place or else added at the end (a look
    // through the members: for documents that code builds, not for reading large ones); an
    // array's next item. Each returns this value, to chain.
    JsonValue& Set(std::string key, JsonValue value);
    JsonValue& Push(JsonValue value);

    // The text of the document: compact with `indent` below 0, else one member or item a line,
    // indented by that many spaces a level. Members are written as they stand, a key held twice
    // twice. Bytes that are not UTF-8 are written as U+FFFD and a number that is not finite as
    // null, so the text is always JSON.
    std::string Dump(int indent = -1) const;

    // For messages: `"Coconutt"`, `the number 2.5`, `true`, `null`, `an array of 2`, `an object`.
    std::string Describe() const;

private:
    friend class JsonTreeBuilder;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    std::uint64_t uint_ = 0;
    double float_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
};

// Defined once Member is complete: each constructs the member lists.
inline JsonValue::JsonValue(bool value) : kind_(Kind::Bool), bool_(value) {}
inline JsonValue::JsonValue(double value) : kind_(Kind::Float), float_(value) {}
inline JsonValue::JsonValue(std::string value) : kind_(Kind::String), string_(std::move(value)) {}
inline JsonValue::JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
inline JsonValue::JsonValue(const char* value) : JsonValue(std::string(value)) {}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) JsonValue::JsonValue(T value) {
    if constexpr (std::is_signed_v<T>) {
        kind_ = Kind::Int;
        int_ = value;
    } else if (static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(INT64_MAX)) {
        kind_ = Kind::Int;
        int_ = static_cast<std::int64_t>(value);
    } else {
        kind_ = Kind::Unsigned;
        uint_ = value;
    }
}

}  // namespace engine
