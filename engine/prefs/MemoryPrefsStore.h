// A preferences store with no file, for tests, that can be told to fail its next flush.
#pragma once

#include "engine/prefs/PrefsStore.h"

namespace engine {

// A preferences store with no file, for tests. It keeps what a flush would have written in
// stored(), so a test can tell flushed from unflushed values, and a new store built from another's
// stored() stands for the game started again. Flush succeeds unless FailNextFlush() asked the next
// one to fail (it fails as a file store's would: nothing lands, a warning, the changes stay
// unflushed).
class MemoryPrefsStore final : public PrefsStore {
public:
    explicit MemoryPrefsStore(Log& log, Values stored = {});

    void FailNextFlush() { failNextFlush_ = true; }
    const Values& stored() const { return stored_; }
    bool persistent() const override { return false; }

protected:
    std::string WriteChanges(const Changes& changes) override;

private:
    Values stored_;
    bool failNextFlush_ = false;
};

}  // namespace engine
