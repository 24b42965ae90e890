// A preferences store with no file, for tests, that can be told to fail its next flush.
#include "engine/prefs/MemoryPrefsStore.h"

#include "engine/log/Log.h"

namespace engine {

MemoryPrefsStore::MemoryPrefsStore(Log& log, Values stored)
    : PrefsStore(log), stored_(std::move(stored)) {
    for (const auto& [key, value] : stored_) LoadStoredValue(key, value);
}

std::string MemoryPrefsStore::WriteChanges(const Changes& changes) {
    if (failNextFlush_) {
        failNextFlush_ = false;
        return "the memory store failed this flush on request";
    }
    changes.ApplyTo(stored_);
    return {};
}

}  // namespace engine
