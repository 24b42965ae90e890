// A parsed JSON document as the scene reader sees it, keys in file order, problems located.
#include "engine/scene/JsonValue.h"

#include <charconv>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::size_t kQuotedMax = 60;

std::string Quote(std::string_view s) {
    if (s.size() <= kQuotedMax) return "\"" + std::string(s) + "\"";
    return "\"" + std::string(s.substr(0, kQuotedMax)) + "...\"";
}

std::string FormatDouble(double d) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(d);
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> from "line".
std::string SyntaxMessage(const std::string& what) {
    std::size_t at = what.find("parse error at ");
    std::string rest = at == std::string::npos ? what : what.substr(at + 15);
    return "JSON syntax error at " + rest;
}

// Where the nesting first goes past the limit, for the message; strings are skipped.
std::string DepthPosition(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') line++, column = 0;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Builds the tree from the parser's events, with an explicit stack of open containers.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonTreeBuilder(std::vector<std::string>& problems) : problems_(problems) {}

    JsonValue root;
    bool tooDeep = false;

    bool null() override { return Add(JsonValue{}) != nullptr; }
    bool boolean(bool v) override { return Set(JsonValue::Kind::Bool, [&](JsonValue& j) { j.bool_ = v; }); }
    bool number_integer(number_integer_t v) override {
        return Set(JsonValue::Kind::Int, [&](JsonValue& j) { j.int_ = v; });
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v <= static_cast<std::uint64_t>(INT64_MAX))
            return Set(JsonValue::Kind::Int, [&](JsonValue& j) { j.int_ = static_cast<std::int64_t>(v); });
        return Set(JsonValue::Kind::Unsigned, [&](JsonValue& j) { j.uint_ = v; });
    }
    bool number_float(number_float_t v, const string_t&) override {
        return Set(JsonValue::Kind::Float, [&](JsonValue& j) { j.float_ = v; });
    }
    bool string(string_t& v) override { return Set(JsonValue::Kind::String, [&](JsonValue& j) { j.string_ = std::move(v); }); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (!keys_.back().insert(k).second) problems_.push_back(Place() + ": the key \"" + k + "\" is written twice");
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problems_.push_back(SyntaxMessage(e.what()));
        return false;
    }

private:
    template <class F>
    bool Set(JsonValue::Kind kind, F&& fill) {
        JsonValue v;
        v.kind_ = kind;
        fill(v);
        return Add(std::move(v)) != nullptr;
    }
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
        if (open_.size() >= JsonValue::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        JsonValue v;
        v.kind_ = kind;
        open_.push_back(Add(std::move(v)));
        if (kind == JsonValue::Kind::Object) keys_.emplace_back();
        return true;
    }
    bool Close() {
        if (open_.back()->kind_ == JsonValue::Kind::Object) keys_.pop_back();
        open_.pop_back();
        return true;
    }
    // The open object's place in the document: "objects[0].components[1]".
    std::string Place() const {
        std::string place;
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

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::vector<std::string>& problems) {
    JsonTreeBuilder builder(problems);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.tooDeep)
        problems.push_back("at " + DepthPosition(text, kMaxDepth) + ": the data nests deeper than " +
                           std::to_string(kMaxDepth) + " levels");
    if (!ok) return std::nullopt;
    return std::move(builder.root);
}

double JsonValue::number() const {
    switch (kind_) {
        case Kind::Int: return static_cast<double>(int_);
        case Kind::Unsigned: return static_cast<double>(uint_);
        case Kind::Float: return float_;
        default: return 0;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const Member& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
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
