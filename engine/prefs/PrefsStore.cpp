// The player's saved values by key: a working copy in memory, flushed to a backend in batches.
#include "engine/prefs/PrefsStore.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Clearing comes before the entries, so a key set after a delete-all survives it: {a: 1, b: 2}
// with deleteAllFirst and the entry b = 3 ends as {b: 3}. Deleting an absent key does nothing.
void PrefsStore::Changes::ApplyTo(Values& values) const {
    if (deleteAllFirst) values.clear();
    for (const auto& [key, value] : entries) {
        if (value) values.insert_or_assign(key, *value);
        else if (auto it = values.find(key); it != values.end()) values.erase(it);
    }
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log_.Warning("prefs: SetFloat(\"" + std::string(key) + "\") ignored " +
                     (std::isnan(value) ? "NaN" : "an infinite value") +
                     "; the key keeps what it held");
        return;
    }
    Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

template <typename T>
const T* PrefsStore::Find(std::string_view key) const {
    // Null stands both for a missing key and for a key of another type, because std::get_if gives
    // null on a type mismatch. The pointer refers into values_, so the getters copy from it at
    // once.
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
    // Recorded even for a key the working copy lacks: the file may hold a row that could not be
    // read.
    unflushed_.entries.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    // Entries recorded so far are moot once everything goes. Later sets are recorded anew and
    // apply after the clearing.
    unflushed_.entries.clear();
    unflushed_.deleteAllFirst = true;
}

namespace {
// `later` applied after `first`, as one batch.
void Then(PrefsStore::Changes& first, PrefsStore::Changes&& later) {
    // A later batch that begins by deleting everything makes the earlier one irrelevant, so it
    // replaces it whole. Otherwise the later entry wins for each key: a = 1 followed by a deleted
    // leaves a deletion.
    if (later.deleteAllFirst) {
        first = std::move(later);
        return;
    }
    for (auto& [key, value] : later.entries) first.entries.insert_or_assign(key, std::move(value));
}
}  // namespace

PrefsStore::~PrefsStore() { StopWriterThread(); }

// Call with mutex_ held. A batch the writer has not picked up yet absorbs the new changes, so two
// quick background flushes can land as one transaction. With no new changes it still asks for an
// attempt while a failed batch waits.
bool PrefsStore::HandOver() {
    if (unflushed_.empty() && !failing_ && !flushAsked_) return false;
    Then(handedOver_, std::move(unflushed_));
    unflushed_ = Changes{};
    flushAsked_ = true;
    busy_ = true;
    return true;
}

bool PrefsStore::Flush() {
    std::unique_lock lock(mutex_);
    const bool handed = HandOver();
    if (!writer_.joinable()) {
        if (handed) WriteHandedOver(lock);
    } else {
        if (handed) handedOverOrStopping_.notify_one();
        // Waits even when nothing was handed over now, since an earlier background batch may still
        // be in progress. Both flags matter: flushAsked_ drops when the batch is picked up,
        // writing_ only when its attempt ends.
        idle_.wait(lock, [this] { return !flushAsked_ && !writing_; });
    }
    return !failing_;
}

void PrefsStore::FlushInBackground() {
    std::unique_lock lock(mutex_);
    if (!HandOver()) return;
    if (writer_.joinable()) handedOverOrStopping_.notify_one();
    else WriteHandedOver(lock);
}

bool PrefsStore::HasUnflushedChanges() const { return !unflushed_.empty() || busy_; }

void PrefsStore::WriteHandedOver(std::unique_lock<std::mutex>& lock) {
    // The failed batch goes first and newer changes are laid over it, so a retry never brings back
    // an older value.
    Changes batch = std::move(failed_);
    failed_ = Changes{};
    Then(batch, std::move(handedOver_));
    handedOver_ = Changes{};
    flushAsked_ = false;
    writing_ = true;
    // The lock is released during the slow write, so the game's thread can hand over more
    // meanwhile. The batch is local, out of reach of that thread.
    lock.unlock();
    const std::string error = batch.empty() ? std::string() : WriteChanges(batch);
    lock.lock();
    writing_ = false;
    if (error.empty()) {
        if (failing_) log_.Info("prefs: a flush landed again; progress is being saved");
        failing_ = false;
    } else {
        // One warning for a run of failures: a disk that stays broken would repeat it every
        // autosave.
        if (!failing_)
            log_.Warning("prefs: flush failed (" + error + "); " + std::to_string(batch.size()) +
                         " change(s) stay unflushed and the next flush retries them. Until one "
                         "lands, progress "
                         "is not saved: the game plays on from memory");
        failing_ = true;
        failed_ = std::move(batch);
    }
    // flushAsked_ can have been set again while the lock was released, so a landed write alone
    // does not clear busy_.
    busy_ = flushAsked_ || failing_;
    idle_.notify_all();
}

void PrefsStore::StartWriterThread() {
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
}

void PrefsStore::StopWriterThread() {
    if (!writer_.joinable()) return;
    {
        // Setting the flag under the mutex keeps it from slipping between the writer's check and
        // its sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handedOverOrStopping_.notify_one();
    writer_.join();
}

void PrefsStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handedOverOrStopping_.wait(lock, [this] { return flushAsked_ || stopping_; });
        // A pending request is served before stopping: the loop writes it, comes round with
        // flushAsked_ false and returns then.
        if (!flushAsked_) return;
        WriteHandedOver(lock);
    }
}

void PrefsStore::LoadStoredValue(std::string key, Value value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

void PrefsStore::Set(std::string_view key, Value value) {
    // Copied here and moved on the next line; the order cannot be swapped.
    values_.insert_or_assign(std::string(key), value);
    unflushed_.entries.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace engine
