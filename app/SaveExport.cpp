#include "app/SaveExport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using nlohmann::json;
constexpr std::string_view kFormat = "island-save";
constexpr int kVersion = 1;
// Far deeper than any export; a file nested past it is not one of ours.
constexpr std::size_t kMaxDepth = 16;

// Parses text into a document, reporting keys repeated within one object (the parser would keep
// only the last) and nesting past kMaxDepth.
json ParseDocument(std::string_view text, std::vector<std::string>& errors) {
    std::vector<std::set<std::string>> openObjects;
    bool tooDeep = false;
    auto watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (static_cast<std::size_t>(depth) > kMaxDepth) tooDeep = true;
        if (event == json::parse_event_t::object_start) openObjects.emplace_back();
        if (event == json::parse_event_t::object_end && !openObjects.empty()) openObjects.pop_back();
        if (event == json::parse_event_t::key && !openObjects.empty() &&
            !openObjects.back().insert(parsed.get<std::string>()).second) {
            errors.push_back("key \"" + parsed.get<std::string>() + "\" appears twice in one object");
        }
        return true;
    };
    json document = json::parse(text.begin(), text.end(), watch, false);
    if (document.is_discarded()) {
        errors.clear();
        errors.push_back("not a JSON document (broken syntax or text that is not UTF-8)");
    } else if (tooDeep) {
        errors.push_back("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    return document;
}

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

std::optional<engine::PrefsStore::Value> EntryValue(const json& entry, std::string& why) {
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
    const auto& typeName = type->get_ref<const std::string&>();
    if (typeName == "int") return IntValue(*value, why);
    if (typeName == "float") return FloatValue(*value, why);
    if (typeName == "string") {
        if (value->is_string()) return value->get<std::string>();
        why = "a string value must be a JSON string";
        return std::nullopt;
    }
    why = "type must be int, float or string";
    return std::nullopt;
}

void ReadKeys(const json& document, SaveExportParse& result) {
    const auto keys = document.find("keys");
    if (keys == document.end() || !keys->is_object()) {
        result.errors.push_back("\"keys\" must be an object");
        return;
    }
    for (const auto& [key, entry] : keys->items()) {
        std::string why;
        if (key.empty()) {
            result.errors.push_back("a key has an empty name");
        } else if (auto value = EntryValue(entry, why)) {
            result.entries.emplace(key, std::move(*value));
        } else {
            result.errors.push_back("key \"" + key + "\": " + why);
        }
    }
}

}  // namespace

SaveExportParse ParseSaveExport(std::string_view text) {
    SaveExportParse result;
    try {
        const json document = ParseDocument(text, result.errors);
        if (document.is_discarded()) return result;
        if (!document.is_object()) {
            result.errors.push_back("the document must be a JSON object");
            return result;
        }
        CheckHeader(document, result.errors);
        ReadKeys(document, result);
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
        if (const auto* i = std::get_if<std::int32_t>(&value)) entry = {{"type", "int"}, {"value", *i}};
        if (const auto* f = std::get_if<float>(&value)) entry = {{"type", "float"}, {"value", static_cast<double>(*f)}};
        if (const auto* s = std::get_if<std::string>(&value)) entry = {{"type", "string"}, {"value", *s}};
        text += first ? "\n  " : ",\n  ";
        text += json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ": " +
                entry.dump(-1, ' ', false, json::error_handler_t::replace);
        first = false;
    }
    text += first ? "}}\n" : "\n}}\n";
    return text;
}
