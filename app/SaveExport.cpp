// The text form of a saved game, as `island save export` writes it and import reads it.
#include "app/SaveExport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsKey.h"
#include "state/SaveKeys.h"

namespace {

using nlohmann::json;
constexpr std::string_view kFormat = "island-save";
constexpr int kVersion = 1;
// Far deeper than any export; a file nested past it is not one of ours.
constexpr std::size_t kMaxDepth = 16;

void CheckHeader(const json& document, std::vector<std::string>& errors) {
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != kFormat) {
        errors.push_back("\"format\" must be \"island-save\"");
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        errors.push_back("\"version\" must be 1");
    }
    for (const auto& [name, unused] : document.items()) {
        if (name != "format" && name != "version" && name != "keys") {
            errors.push_back("unknown top-level field \"" + name + "\"");
        }
    }
}

std::optional<engine::PrefsStore::Value> IntValue(const json& value, std::string& why) {
    if (!value.is_number_integer()) {
        why = "an int value must be a whole number";
        return std::nullopt;
    }
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                   : (value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                      value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
        why = "an int value must fit in 32 bits";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::optional<engine::PrefsStore::Value> FloatValue(const json& value, std::string& why) {
    if (!value.is_number()) {
        why = "a float value must be a number";
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        why = "a float value must be finite and within float range";
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<engine::PrefsStore::Value> StringValue(json& value, std::string& why) {
    if (!value.is_string()) {
        why = "a string value must be a JSON string";
        return std::nullopt;
    }
    auto& text = value.get_ref<std::string&>();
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

std::optional<engine::PrefsStore::Value> EntryValue(json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "must be an object with \"type\" and \"value\"";
        return std::nullopt;
    }
    for (const auto& [name, unused] : entry.items()) {
        if (name != "type" && name != "value") {
            why = "unknown field \"" + name + "\"";
            return std::nullopt;
        }
    }
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string() || value == entry.end()) {
        why = "needs a \"type\" string and a \"value\"";
        return std::nullopt;
    }
    const std::optional<engine::PrefsType> named = engine::PrefsTypeNamed(type->get_ref<const std::string&>());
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
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return {};
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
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
class ExportReader final : public json::json_sax_t {
public:
    explicit ExportReader(SaveExportParse& result) : result_(result) {}

    bool null() override { return Add(json(nullptr)); }
    bool boolean(bool value) override { return Add(json(value)); }
    bool number_integer(number_integer_t value) override { return Add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(json(value)); }
    bool string(string_t& value) override { return Add(json(std::move(value))); }
    bool binary(binary_t& value) override { return Add(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (open_.back().value.contains(name))
            result_.errors.push_back("key \"" + EscapedText(name) + "\" appears twice in one object");
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        broken_ = true;
        return false;
    }

    bool broken() const { return broken_; }
    bool notAnObject() const { return notAnObject_; }
    bool tooDeep() const { return tooDeep_; }
    json& document() { return document_; }

private:
    struct Frame {
        json value;
        std::string key;  // the name it goes under in the object that holds it
    };

    // Whatever else such a file holds, it is not an export: the first event says enough.
    bool NotAnObject() {
        notAnObject_ = true;
        return false;
    }

    // The object "keys" of the document is open and a value directly inside it is arriving.
    bool InKeys() const { return open_.size() == 2 && open_.back().key == "keys" && open_.back().value.is_object(); }

    bool Open(json value) {
        if (open_.empty() && !value.is_object()) return NotAnObject();
        if (open_.size() >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back({std::move(value), std::move(key_)});
        return true;
    }

    bool Close() {
        Frame closed = std::move(open_.back());
        open_.pop_back();
        key_ = std::move(closed.key);
        return Add(std::move(closed.value));
    }

    bool Add(json value) {
        if (open_.empty()) {
            if (!value.is_object()) return NotAnObject();
            document_ = std::move(value);
        } else if (InKeys()) {
            ReadEntry(key_, std::move(value));
        } else if (open_.back().value.is_object()) {
            open_.back().value[key_] = std::move(value);
        } else {
            open_.back().value.push_back(std::move(value));
        }
        return true;
    }

    void ReadEntry(const std::string& key, json entry) {
        std::string why;
        if (key.empty()) {
            result_.errors.push_back("a key has an empty name");
        } else if (std::string bad = NotPlainText(key); !bad.empty()) {
            result_.errors.push_back("the key \"" + EscapedText(key) + "\" holds " + bad + "; a key must be plain text");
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
    json document_;
    bool broken_ = false;
    bool notAnObject_ = false;
    bool tooDeep_ = false;
};

}  // namespace

SaveExportParse ParseSaveExport(std::string_view text) {
    SaveExportParse result;
    try {
        ExportReader reader(result);
        json::sax_parse(text.begin(), text.end(), &reader);
        if (reader.broken()) {
            result.errors = {"not a JSON document (broken syntax or text that is not UTF-8)"};
        } else if (reader.tooDeep()) {
            result.errors.push_back("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        } else if (reader.notAnObject()) {
            result.errors.push_back("the document must be a JSON object");
        } else {
            CheckHeader(reader.document(), result.errors);
            const auto keys = reader.document().find("keys");
            if (keys == reader.document().end() || !keys->is_object()) result.errors.push_back("\"keys\" must be an object");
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
        json entry = json::object();
        entry["type"] = std::string(engine::PrefsTypeName(engine::PrefsTypeOf(value)));
        if (const auto* i = std::get_if<std::int32_t>(&value)) entry["value"] = *i;
        if (const auto* f = std::get_if<float>(&value)) entry["value"] = static_cast<double>(*f);
        if (const auto* s = std::get_if<std::string>(&value)) entry["value"] = *s;
        text += first ? "\n  " : ",\n  ";
        text += json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ": " +
                entry.dump(-1, ' ', false, json::error_handler_t::replace);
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
