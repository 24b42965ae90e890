// A parsed JSON document as the scene reader sees it, keys in file order, problems located.
#include "engine/scene/JsonValue.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonEvents.h"

namespace engine {

namespace {

// Turns JSON text into a JsonValue tree and back, with problems worded for people. Parse runs
// ReadJsonEvents over a JsonTreeBuilder, which attaches each value to the innermost open container
// and refuses to open one past the depth limit; DepthPosition then scans the text again to find
// that spot. A key and the value after it work as a pair: the key waits in key_ until Add takes
// it. In the other direction, Dump converts the tree through Written to the library's ordered
// JSON, which keeps the member order.
constexpr std::size_t kQuotedMax = 60;

std::string Quote(std::string_view s) {
    if (s.size() <= kQuotedMax) return "\"" + std::string(s) + "\"";
    return "\"" + std::string(s.substr(0, kQuotedMax)) + "...\"";
}

// to_chars gives the shortest text that reads back as the same double, so 2.5 shows as "2.5",
// where to_string would give "2.500000".
std::string FormatDouble(double d) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(d);
}

// Where the nesting first goes past the limit, for the message; strings are skipped.
std::string DepthPosition(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        // The newline sets the column back to 0, so the first character of the next line is column
        // 1. Columns count bytes.
        if (c == '\n') line++, column = 0;
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Matches the check in Open: with a limit of 64, the 65th nested container is the one
            // reported.
            if (++depth > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Builds the tree from the reader's events, with an explicit stack of open containers.
class JsonTreeBuilder final : public JsonEvents {
public:
    explicit JsonTreeBuilder(std::vector<std::string>& problems) : problems_(problems) {}

    JsonValue root;
    bool tooDeep = false;

    bool Null() override { return Add(JsonValue{}) != nullptr; }
    bool Bool(bool v) override { return Add(JsonValue(v)) != nullptr; }
    bool Int(std::int64_t v) override { return Add(JsonValue(v)) != nullptr; }
    bool Unsigned(std::uint64_t v) override { return Add(JsonValue(v)) != nullptr; }
    bool Float(double v) override { return Add(JsonValue(v)) != nullptr; }
    bool String(std::string& v) override { return Add(JsonValue(std::move(v))) != nullptr; }
    bool StartObject() override { return Open(JsonValue::Kind::Object); }
    bool EndObject() override { return Close(); }
    bool StartArray() override { return Open(JsonValue::Kind::Array); }
    bool EndArray() override { return Close(); }
    bool Key(std::string& k) override {
        // keys_.back() belongs to the innermost open object, so the same key in two different
        // objects is no problem. A repeated key is reported but the reading goes on, and both
        // members are kept.
        if (!keys_.back().insert(k).second)
            problems_.push_back(Place() + ": the key \"" + k + "\" is written twice");
        key_ = std::move(k);
        return true;
    }

private:
    // Puts a value in the innermost open container, or makes it the root when none is open, and
    // returns where it now lives. In an object it takes the waiting key_, so Key must have come
    // just before.
    JsonValue* Add(JsonValue v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue& top = *open_.back();
        if (top.kind_ == JsonValue::Kind::Array) {
            top.items_.push_back(std::move(v));
            return &top.items_.back();
        }
        top.members_.push_back({std::move(key_), std::move(v)});
        return &top.members_.back().value;
    }
    bool Open(JsonValue::Kind kind) {
        // Checked before Add, so the refused container never enters the tree; false stops the
        // parser, and tooDeep tells Parse why.
        if (open_.size() >= JsonValue::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        JsonValue v;
        v.kind_ = kind;
        // The stored address stays valid while the container is open: only the innermost open
        // container grows, so the vectors that hold it and its ancestors do not reallocate.
        open_.push_back(Add(std::move(v)));
        if (kind == JsonValue::Kind::Object) keys_.emplace_back();
        return true;
    }
    bool Close() {
        // keys_ has entries for objects only, so the kind must be read before open_ is popped.
        if (open_.back()->kind_ == JsonValue::Kind::Object) keys_.pop_back();
        open_.pop_back();
        return true;
    }
    // The open object's place in the document: "objects[0].components[1]".
    std::string Place() const {
        std::string place;
        // Starts at 1 because the root has no name. Each step finds the child in its parent by
        // address: the distance from the first item gives an array index, and in an object the
        // member at that address gives the key.
        for (std::size_t i = 1; i < open_.size(); ++i) {
            const JsonValue& parent = *open_[i - 1];
            if (parent.kind_ == JsonValue::Kind::Array) {
                place += "[" + std::to_string(open_[i] - parent.items_.data()) + "]";
                continue;
            }
            for (const JsonValue::Member& m : parent.members_)
                if (&m.value == open_[i]) place += (place.empty() ? "" : ".") + m.key;
        }
        return place.empty() ? "the document" : place;
    }

    std::vector<std::string>& problems_;
    std::vector<JsonValue*> open_;
    std::vector<std::unordered_set<std::string>> keys_;
    std::string key_;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text,
                                          std::vector<std::string>& problems) {
    JsonTreeBuilder builder(problems);
    std::string syntaxError;
    const bool ok = ReadJsonEvents(text, builder, syntaxError);
    if (!syntaxError.empty()) problems.push_back(syntaxError);
    // A depth stop leaves syntaxError empty, since a handler ended the reading, so its problem is
    // added here.
    if (builder.tooDeep)
        problems.push_back("at " + DepthPosition(text, kMaxDepth) +
                           ": the data nests deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!ok) return std::nullopt;
    return std::move(builder.root);
}

// A value that is not a number reads as 0, so check isNumber() first where the difference matters.
double JsonValue::number() const {
    switch (kind_) {
        case Kind::Int: return static_cast<double>(int_);
        case Kind::Unsigned: return static_cast<double>(uint_);
        case Kind::Float: return float_;
        default: return 0;
    }
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    assert(kind_ == Kind::Object);
    for (Member& m : members_)
        if (m.key == key) {
            m.value = std::move(value);
            return *this;
        }
    members_.push_back({std::move(key), std::move(value)});
    return *this;
}

JsonValue& JsonValue::Push(JsonValue value) {
    assert(kind_ == Kind::Array);
    items_.push_back(std::move(value));
    return *this;
}

namespace {
// nlohmann-json writes the text: its escaping and its shortest round-trip numbers.
nlohmann::ordered_json Written(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null: return nullptr;
        case JsonValue::Kind::Bool: return v.boolean();
        case JsonValue::Kind::Int: return v.integer();
        case JsonValue::Kind::Unsigned: return v.unsignedInteger();
        case JsonValue::Kind::Float:
            return std::isfinite(v.number()) ? nlohmann::ordered_json(v.number()) : nullptr;
        case JsonValue::Kind::String: return v.string();
        case JsonValue::Kind::Array: {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (const JsonValue& item : v.items()) array.push_back(Written(item));
            return array;
        }
        case JsonValue::Kind::Object: {
            // Appended as they stand: the library's own insert looks for the key first, which
            // costs a pass over the members for each member.
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            auto& members = object.get_ref<nlohmann::ordered_json::object_t&>();
            for (const JsonValue::Member& m : v.members())
                members.emplace_back(m.key, Written(m.value));
            return object;
        }
    }
    return nullptr;
}
}  // namespace

std::string JsonValue::Dump(int indent) const {
    return Written(*this).dump(indent, ' ', false,
                               nlohmann::ordered_json::error_handler_t::replace);
}

// A linear search that returns the first match, so when a key was written twice the earlier member
// is the one found.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const Member& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    return const_cast<JsonValue*>(std::as_const(*this).Find(key));
}

std::string JsonValue::Describe() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return bool_ ? "true" : "false";
        case Kind::Int: return "the number " + std::to_string(int_);
        case Kind::Unsigned: return "the number " + std::to_string(uint_);
        case Kind::Float: return "the number " + FormatDouble(float_);
        case Kind::String: return Quote(string_);
        case Kind::Array: return "an array of " + std::to_string(items_.size());
        case Kind::Object: return "an object";
    }
    return "a value";
}

}  // namespace engine
