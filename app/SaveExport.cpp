// The text form of a saved game, as `island save export` writes it and import reads it.
#include "app/SaveExport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_set>
#include <variant>

#include "engine/prefs/PrefsKey.h"
#include "engine/scene/JsonEvents.h"
#include "engine/scene/JsonValue.h"
#include "state/SaveKeys.h"

namespace {

using engine::JsonValue;
constexpr std::string_view kFormat = "island-save";
constexpr int kVersion = 1;
// Far deeper than any export; a file nested past it is not one of ours.
constexpr std::size_t kMaxDepth = 16;

void CheckHeader(const JsonValue& document, std::vector<std::string>& errors) {
    const JsonValue* format = document.Find("format");
    if (!format || !format->isString() || format->string() != kFormat) {
        errors.push_back("\"format\" must be \"island-save\"");
    }
    const JsonValue* version = document.Find("version");
    if (!version || version->kind() != JsonValue::Kind::Int || version->integer() != kVersion) {
        errors.push_back("\"version\" must be 1");
    }
    for (const JsonValue::Member& member : document.members()) {
        if (member.key != "format" && member.key != "version" && member.key != "keys") {
            errors.push_back("unknown top-level field \"" + member.key + "\"");
        }
    }
}

std::optional<engine::PrefsStore::Value> IntValue(const JsonValue& value, std::string& why) {
    if (value.kind() != JsonValue::Kind::Int && value.kind() != JsonValue::Kind::Unsigned) {
        why = "an int value must be a whole number";
        return std::nullopt;
    }
    if (value.kind() == JsonValue::Kind::Unsigned ||
        value.integer() < std::numeric_limits<std::int32_t>::min() ||
        value.integer() > std::numeric_limits<std::int32_t>::max()) {
        why = "an int value must fit in 32 bits";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value.integer());
}

std::optional<engine::PrefsStore::Value> FloatValue(const JsonValue& value, std::string& why) {
    if (!value.isNumber()) {
        why = "a float value must be a number";
        return std::nullopt;
    }
    const double number = value.number();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        why = "a float value must be finite and within float range";
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<engine::PrefsStore::Value> StringValue(JsonValue& value, std::string& why) {
    if (!value.isString()) {
        why = "a string value must be a JSON string";
        return std::nullopt;
    }
    std::string& text = value.string();
    if (text.size() > kMaxSaveValueBytes) {
        why = "the string value is " + std::to_string(text.size()) + " bytes long, over the " +
              std::to_string(kMaxSaveValueBytes) + " a saved value may hold";
        return std::nullopt;
    }
    if (std::string bad = NotPlainText(text); !bad.empty()) {
        why = "the string value holds " + bad + "; a saved string must be plain text";
        return std::nullopt;
    }
    return std::move(text);
}

std::optional<engine::PrefsStore::Value> EntryValue(JsonValue& entry, std::string& why) {
    if (!entry.isObject()) {
        why = "must be an object with \"type\" and \"value\"";
        return std::nullopt;
    }
    for (const JsonValue::Member& member : entry.members()) {
        if (member.key != "type" && member.key != "value") {
            why = "unknown field \"" + member.key + "\"";
            return std::nullopt;
        }
    }
    const JsonValue* type = entry.Find("type");
    JsonValue* value = entry.Find("value");
    if (!type || !type->isString() || !value) {
        why = "needs a \"type\" string and a \"value\"";
        return std::nullopt;
    }
    const std::optional<engine::PrefsType> named = engine::PrefsTypeNamed(type->string());
    if (named == engine::PrefsType::Int) return IntValue(*value, why);
    if (named == engine::PrefsType::Float) return FloatValue(*value, why);
    if (named == engine::PrefsType::String) return StringValue(*value, why);
    why = "type must be int, float or string";
    return std::nullopt;
}

// A key of the game's own must hold the type the game reads it as: any other would read as its
// default, and the imported value would be lost on the game's first write.
std::string WrongOwnType(std::string_view key, const engine::PrefsStore::Value& value) {
    const save_keys::Entry* own = save_keys::OwnEntry(key);
    if (!own || !own->type || *own->type == engine::PrefsTypeOf(value)) return {};
    return "the game saves it as " + std::string(engine::PrefsTypeName(*own->type)) + ", not as " +
           std::string(engine::PrefsTypeName(engine::PrefsTypeOf(value)));
}

// One decoded character of UTF-8 text: its code point and length, or length 0 for a byte that does
// not start a valid sequence (overlong forms and surrogates included).
struct Character {
    std::uint32_t code = 0;
    std::size_t length = 0;
};

Character Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) return {};
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                          (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

std::string CodeName(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Builds the document from the parser's events, except that each entry of "keys" is turned into a
// value as soon as it is complete and never kept in the document: the document holds the header
// only, and the parse costs one map insertion per key.
class ExportReader final : public engine::JsonEvents {
public:
    explicit ExportReader(SaveExportParse& result) : result_(result) {}

    bool Null() override { return Add(JsonValue()); }
    bool Bool(bool value) override { return Add(JsonValue(value)); }
    bool Int(std::int64_t value) override { return Add(JsonValue(value)); }
    bool Unsigned(std::uint64_t value) override { return Add(JsonValue(value)); }
    bool Float(double value) override { return Add(JsonValue(value)); }
    bool String(std::string& value) override { return Add(JsonValue(std::move(value))); }
    bool StartObject() override { return Open(JsonValue::Object()); }
    bool StartArray() override { return Open(JsonValue::Array()); }
    bool EndObject() override { return Close(); }
    bool EndArray() override { return Close(); }
    // The entries of "keys" are checked for twins as they are read (ReadEntry); any other object
    // keeps the names it has seen, so that a file of many fields is still read in linear time.
    bool Key(std::string& name) override {
        twin_ = !InKeys() && !open_.back().keys.insert(name).second;
        if (twin_)
            result_.errors.push_back("key \"" + EscapedText(name) +
                                     "\" appears twice in one object");
        key_ = std::move(name);
        return true;
    }

    bool notAnObject() const { return notAnObject_; }
    bool tooDeep() const { return tooDeep_; }
    const JsonValue& document() const { return document_; }

private:
    struct Frame {
        JsonValue value;
        std::string key;                       // the name it goes under in the object that holds it
        bool twin = false;                     // that name was taken already
        std::unordered_set<std::string> keys;  // the names of its members, when it is an object
    };

    // Whatever else such a file holds, it is not an export: the first event says enough.
    bool NotAnObject() {
        notAnObject_ = true;
        return false;
    }

    // The object "keys" of the document is open and a value directly inside it is arriving.
    bool InKeys() const {
        return open_.size() == 2 && open_.back().key == "keys" && open_.back().value.isObject();
    }

    bool Open(JsonValue value) {
        if (open_.empty() && !value.isObject()) return NotAnObject();
        if (open_.size() >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back({std::move(value), std::move(key_), twin_, {}});
        return true;
    }

    bool Close() {
        Frame closed = std::move(open_.back());
        open_.pop_back();
        key_ = std::move(closed.key);
        twin_ = closed.twin;
        return Add(std::move(closed.value));
    }

    bool Add(JsonValue value) {
        if (open_.empty()) {
            if (!value.isObject()) return NotAnObject();
            document_ = std::move(value);
        } else if (InKeys()) {
            ReadEntry(key_, std::move(value));
        } else if (open_.back().value.isObject()) {
            // A twin is an error already, and nothing of the file is imported then.
            if (!twin_) open_.back().value.members().push_back({std::move(key_), std::move(value)});
        } else {
            open_.back().value.Push(std::move(value));
        }
        return true;
    }

    void ReadEntry(const std::string& key, JsonValue entry) {
        std::string why;
        if (key.empty()) {
            result_.errors.push_back("a key has an empty name");
        } else if (std::string bad = NotPlainText(key); !bad.empty()) {
            result_.errors.push_back("the key \"" + EscapedText(key) + "\" holds " + bad +
                                     "; a key must be plain text");
        } else if (auto value = EntryValue(entry, why)) {
            if (std::string wrong = WrongOwnType(key, *value); !wrong.empty())
                result_.errors.push_back("key \"" + key + "\": " + wrong);
            else if (!result_.entries.emplace(key, std::move(*value)).second)
                result_.errors.push_back("key \"" + key + "\" appears twice in one object");
        } else {
            result_.errors.push_back("key \"" + key + "\": " + why);
        }
    }

    SaveExportParse& result_;
    std::vector<Frame> open_;
    std::string key_;
    JsonValue document_;
    bool twin_ = false;  // the key just read names a member its object already has
    bool notAnObject_ = false;
    bool tooDeep_ = false;
};

}  // namespace

SaveExportParse ParseSaveExport(std::string_view text) {
    SaveExportParse result;
    try {
        ExportReader reader(result);
        std::string syntaxError;
        engine::ReadJsonEvents(text, reader, syntaxError);
        if (!syntaxError.empty()) {
            result.errors = {"not a JSON document (broken syntax or text that is not UTF-8)"};
        } else if (reader.tooDeep()) {
            result.errors.push_back("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        } else if (reader.notAnObject()) {
            result.errors.push_back("the document must be a JSON object");
        } else {
            CheckHeader(reader.document(), result.errors);
            const JsonValue* keys = reader.document().Find("keys");
            if (!keys || !keys->isObject()) result.errors.push_back("\"keys\" must be an object");
        }
    } catch (const std::exception& e) {
        result.errors.push_back(std::string("unreadable: ") + e.what());
    }
    if (!result.ok()) result.entries.clear();
    return result;
}

std::string FormatSaveExport(const engine::PrefsStore::Values& values) {
    std::string text = "{\"format\":\"island-save\",\"version\":1,\"keys\":{";
    bool first = true;
    for (const auto& [key, value] : values) {
        JsonValue entry = JsonValue::Object();
        entry.Set("type", std::string(engine::PrefsTypeName(engine::PrefsTypeOf(value))));
        if (const auto* i = std::get_if<std::int32_t>(&value)) entry.Set("value", *i);
        if (const auto* f = std::get_if<float>(&value)) entry.Set("value", static_cast<double>(*f));
        if (const auto* s = std::get_if<std::string>(&value)) entry.Set("value", *s);
        text += first ? "\n  " : ",\n  ";
        text += JsonValue(key).Dump() + ": " + entry.Dump();
        first = false;
    }
    text += first ? "}}\n" : "\n}}\n";
    return text;
}

std::string NotPlainText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Character c = Decode(text, at);
        if (c.length == 0) return "bytes that are not UTF-8 text";
        if (IsControl(c.code)) return "the control character " + CodeName(c.code);
        at += c.length;
    }
    return {};
}

std::string EscapedText(std::string_view text) {
    std::string escaped;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = Decode(text, at);
        char code[16];
        if (c.length == 0) {
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(text[at]));
            escaped += code;
            ++at;
            continue;
        }
        if (c.code == '"' || c.code == '\\') {
            escaped += '\\';
            escaped += static_cast<char>(c.code);
        } else if (c.code == '\n') {
            escaped += "\\n";
        } else if (c.code == '\t') {
            escaped += "\\t";
        } else if (c.code == '\r') {
            escaped += "\\r";
        } else if (IsControl(c.code)) {
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c.code));
            escaped += code;
        } else {
            escaped.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return escaped;
}
