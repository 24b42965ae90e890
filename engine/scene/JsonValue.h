// A parsed JSON document as the scene reader sees it, keys in file order, problems located.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A parsed JSON document as the scene reader sees it. Objects keep their keys in file order, so
// problems come out in the order of the text. Parsing refuses nesting deeper than a limit (the
// reader's recursion follows the nesting) and reports a key written twice in one object; each
// problem names the line and column, or the key's place in the document.
class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Unsigned, Float, String, Array, Object };
    struct Member;

    static constexpr std::size_t kMaxDepth = 64;

    // The document in `text`, or nullopt when it is not JSON; `problems` receives the syntax problem
    // and every key written twice (the document is still returned for those).
    static std::optional<JsonValue> Parse(std::string_view text, std::vector<std::string>& problems);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return bool_; }
    std::int64_t integer() const { return int_; }       // Kind::Int
    std::uint64_t unsignedInteger() const { return uint_; }  // Kind::Unsigned (above INT64_MAX)
    double number() const;                                // any number, as a double
    const std::string& string() const { return string_; }
    const std::vector<JsonValue>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }
    const JsonValue* Find(std::string_view key) const;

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

}  // namespace engine
