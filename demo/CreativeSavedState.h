// The saved state an advert demo starts from, so every recording begins on the same island.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// The saved state an advert demo scene starts from, so that every recording of it begins on the
// same island (stations bought, slots open) whatever was played before. On create, before any
// station, level, slot or crate reads its key, it writes each listed key with its value. The
// keys belong to the demo scene alone; nothing else of the save is touched.
class CreativeSavedState : public engine::Behaviour {
    ENGINE_CLASS(CreativeSavedState);

public:
    // One saved int.
    struct Entry {
        std::string key;
        int value = 0;

        static void Reflect(engine::StructReflector<Entry>& r);
    };

    std::vector<Entry> keys;

private:
    void OnCreate() override;
};
