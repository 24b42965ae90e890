#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

// The player's preferences: int, float and string values by string key.
//
// The store keeps a working copy in memory; every Set/Delete lands there at once and reads see it
// straight away. Changes reach the backend only on Flush(), which hands every unflushed change
// (sets, deletes, a delete-all) to the backend as one batch that it writes in one transaction.
// A failed flush leaves the working copy as it is and keeps the batch, so the next Flush retries
// it; a warning names the failure.
//
// A key holds exactly one type. Reading it as another type, or reading a missing key, returns the
// caller's default; setting it with another type replaces the old value. NaN and infinite floats
// are never stored: SetFloat with one logs a warning and leaves the key as it was.
//
// Backends derive from this class, load what they hold with LoadStoredValue() while opening, and
// implement WriteChanges(). The working copy and the bookkeeping of unflushed changes live here only.
class PrefsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // What one flush hands to the backend: with deleteAllFirst, every stored key goes before the
    // entries apply; an entry without a value deletes its key.
    struct Changes {
        bool deleteAllFirst = false;
        std::map<std::string, std::optional<Value>, std::less<>> entries;

        bool empty() const { return !deleteAllFirst && entries.empty(); }
        std::size_t size() const { return entries.size() + (deleteAllFirst ? 1 : 0); }
        void ApplyTo(Values& values) const;
    };

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    virtual ~PrefsStore() = default;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every unflushed change in one transaction; true when they all landed (or none waited).
    bool Flush();
    bool HasUnflushedChanges() const { return !unflushed_.empty(); }

    // Whether flushed values outlive the process (false for the memory store and for a file store
    // that could not use its folder).
    virtual bool persistent() const = 0;

    const Values& values() const { return values_; }

protected:
    explicit PrefsStore(Log& log) : log_(log) {}

    // Writes the batch in one transaction; on failure rolls it back, logs why and returns false.
    virtual bool WriteChanges(const Changes& changes) = 0;

    // Fills the working copy from what the backend already holds; not an unflushed change.
    void LoadStoredValue(std::string key, Value value);

    Log& log() const { return log_; }

private:
    void Set(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key) const;

    Log& log_;
    Values values_;
    Changes unflushed_;
};

}  // namespace engine
