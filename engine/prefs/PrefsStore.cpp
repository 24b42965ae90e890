#include "engine/prefs/PrefsStore.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void PrefsStore::Changes::ApplyTo(Values& values) const {
    if (deleteAllFirst) values.clear();
    for (const auto& [key, value] : entries) {
        if (value)
            values.insert_or_assign(key, *value);
        else if (auto it = values.find(key); it != values.end())
            values.erase(it);
    }
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log_.Warning("prefs: SetFloat(\"" + std::string(key) + "\") ignored " + (std::isnan(value) ? "NaN" : "an infinite value") +
                     "; the key keeps what it held");
        return;
    }
    Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

template <typename T>
const T* PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Recorded even for a key the working copy lacks: the file may hold a row that could not be read.
    unflushed_.entries.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    unflushed_.entries.clear();
    unflushed_.deleteAllFirst = true;
}

bool PrefsStore::Flush() {
    if (unflushed_.empty()) return true;
    if (!WriteChanges(unflushed_)) {
        log_.Warning("prefs: flush failed; " + std::to_string(unflushed_.size()) +
                     " change(s) stay unflushed and the next flush retries them");
        return false;
    }
    unflushed_ = Changes{};
    return true;
}

void PrefsStore::LoadStoredValue(std::string key, Value value) { values_.insert_or_assign(std::move(key), std::move(value)); }

void PrefsStore::Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    unflushed_.entries.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace engine
