// The player's saved values by key: a working copy in memory, flushed to a backend in batches.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace engine {

class Log;

// The player's preferences: int, float and string values by string key.
//
// The store keeps a working copy in memory; every Set/Delete lands there at once and reads see it
// straight away. Changes reach the backend only on Flush(), which hands every unflushed change
// (sets, deletes, a delete-all) to the backend as one batch that it writes in one transaction.
// A failed flush leaves the working copy as it is and keeps the batch, so the next Flush retries
// it (before any later changes, which stay in order behind it). The first failure of a run of
// them logs one warning that progress is not being saved; the game plays on from memory, and
// when a later flush lands an info line says that saving works again.
//
// A backend whose writes wait on a disk starts a writer thread (StartWriterThread): then
// FlushInBackground hands the changes to that thread and returns at once, and batches land in
// the order they were handed over, each as one transaction. Flush hands over too and waits until
// everything handed over has landed or failed. Without a writer thread both write at once.
// Reading and writing values stay on the game's thread; only WriteChanges runs on the writer.
//
// A key holds exactly one type. Reading it as another type, or reading a missing key, returns the
// caller's default; setting it with another type replaces the old value. NaN and infinite floats
// are never stored: SetFloat with one logs a warning and leaves the key as it was.
//
// Backends derive from this class, load what they hold with LoadStoredValue() while opening, and
// implement WriteChanges(). The working copy and the bookkeeping of unflushed changes live here
// only.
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
    virtual ~PrefsStore();

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every unflushed change in one transaction and waits for it; true when they all landed
    // (or none waited).
    bool Flush();
    // Hands every unflushed change to the writer thread and returns without waiting.
    void FlushInBackground();
    // Changes not yet known to be written: unflushed, handed over and not yet landed, or failed.
    bool HasUnflushedChanges() const;

    // Whether flushed values outlive the process (false for the memory store and for a file store
    // that could not use its folder).
    virtual bool persistent() const = 0;

    const Values& values() const { return values_; }

protected:
    explicit PrefsStore(Log& log) : log_(log) {}

    // Writes the batch in one transaction; on failure rolls it back and returns why (empty: it
    // landed). Runs on the writer thread once one is started.
    virtual std::string WriteChanges(const Changes& changes) = 0;

    // From now on WriteChanges runs on a thread of the store's own (call once, when open).
    void StartWriterThread();
    // Lets every batch already handed over land, then ends the writer thread. A backend calls it
    // first in its destructor, before it tears down what WriteChanges uses. Unflushed changes
    // stay unwritten: tearing a store down adds no flush.
    void StopWriterThread();

    // Fills the working copy from what the backend already holds; not an unflushed change.
    void LoadStoredValue(std::string key, Value value);

    Log& log() const { return log_; }

private:
    void Set(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key) const;
    bool HandOver();
    void WriterLoop();
    // One attempt at the failed batch and everything handed after it; mutex_ is held on entry and
    // exit.
    void WriteHandedOver(std::unique_lock<std::mutex>& lock);

    Log& log_;
    Values values_;
    Changes unflushed_;  // the game's thread only

    // Shared with the writer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable handedOverOrStopping_;
    std::condition_variable idle_;
    Changes handedOver_;
    bool flushAsked_ = false;  // also with nothing handed over, to retry a failed batch
    Changes failed_;           // written again before anything handed over later
    bool failing_ = false;     // the last attempt failed
    bool writing_ = false;
    bool stopping_ = false;
    // flushAsked_ || writing_ || failing_, for HasUnflushedChanges, which the world asks every
    // frame, to read without taking the lock.
    std::atomic<bool> busy_{false};
    std::thread writer_;
};

}  // namespace engine
