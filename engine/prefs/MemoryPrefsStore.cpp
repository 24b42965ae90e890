#include "engine/prefs/MemoryPrefsStore.h"

#include "engine/log/Log.h"

namespace engine {

MemoryPrefsStore::MemoryPrefsStore(Log& log, Values stored) : PrefsStore(log), stored_(std::move(stored)) {
    for (const auto& [key, value] : stored_) LoadStoredValue(key, value);
}

bool MemoryPrefsStore::WriteChanges(const Changes& changes) {
    if (failNextFlush_) {
        failNextFlush_ = false;
        log().Warning("prefs: the memory store failed this flush on request");
        return false;
    }
    changes.ApplyTo(stored_);
    return true;
}

}  // namespace engine
