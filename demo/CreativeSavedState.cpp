// The saved state an advert demo starts from, so every recording begins on the same island.
#include "demo/CreativeSavedState.h"

#include "engine/world/World.h"

void CreativeSavedState::Entry::Reflect(engine::StructReflector<Entry>& r) {
    r.Field("key", &Entry::key).Field("value", &Entry::value);
}

ENGINE_REFLECT(CreativeSavedState) {
    r.Field("keys", &CreativeSavedState::keys)
        // The keys must be written before the island's objects read them on create.
        .ExecutionOrder(-500);
}

void CreativeSavedState::OnCreate() {
    for (const Entry& entry : keys)
        if (!entry.key.empty()) world().prefs().SetInt(entry.key, entry.value);
}
