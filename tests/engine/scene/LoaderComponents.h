// Test-only component classes with fields of every kind the scene reader handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/AssetKinds.h"
#include "engine/scene/MethodBinding.h"
#include "engine/world/World.h"

// Test-only component classes with fields of every kind the scene reader handles.
ENGINE_ENUM(LoaderGoods, Coconut, Fish, Milk);

namespace loader_test {

struct PriceRow {
    int level = 0;
    float price = 9.0f;
    static void Reflect(engine::StructReflector<PriceRow>& r);
};

class LoaderLedger : public engine::Behaviour {
    ENGINE_CLASS(LoaderLedger);

public:
    int coins = 0;
    void AddCoins(int n) { coins += n; }
    void Reset() { coins = 0; }
    void Explode() { throw engine::Fault("the ledger exploded"); }
};

class LoaderSlot : public engine::Behaviour {
    ENGINE_CLASS(LoaderSlot);

public:
    std::string keystring;
    engine::Ref<engine::GameObject> home;
};

class LoaderStall : public engine::Behaviour {
    ENGINE_CLASS(LoaderStall);

public:
    LoaderGoods goods = LoaderGoods::Milk;
    std::string keystring;
    engine::Ref<engine::GameObject> counter;
    engine::Ref<LoaderLedger> ledger;
    std::vector<engine::Ref<engine::GameObject>> points;
    std::vector<PriceRow> prices{PriceRow{7, 7.0f}};
    engine::Colour tint;
    engine::SpriteRef icon;
    glm::quat facing{1, 0, 0, 0};
    std::int64_t total = 0;
    glm::vec2 size{0, 0};

    // What OnCreate saw of its references: scene loading sets every field before the wave.
    std::string seenOnCreate;

private:
    void OnCreate() override;
};

class LoaderButton : public engine::Behaviour {
    ENGINE_CLASS(LoaderButton);

public:
    engine::MethodBinding onClick;
    std::vector<engine::MethodBinding> onHold;
    std::string heard;
    void Say(const std::string& words) { heard = words; }
    void Point(engine::Ref<engine::GameObject> at) { heard = at ? at->path() : "none"; }
};

}  // namespace loader_test
