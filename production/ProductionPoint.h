// One production station: a table making one product, its price, time and pick-up slots.
#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

class CustomerManager;
class GetProductPoint;
class ProductionUpgrade;

// One production station: a table making one product, with an ordered array of pick-up slots.
// It holds the two numbers the shop reads: `productPrice` (coins per unit) and `getProductTime`
// (seconds one slot needs per unit).
//
// Contract:
// - Bought or locked; the only transition is SetUnlocked, which saves 1 under `keystring` and
//   opens exactly the first locked slot. A non-first station is bought when its key holds 1; the
//   level's first-product station keeps its authored `isUnlocked` (so customers order from it
//   before it is bought) and shows as bought for any non-zero key.
// - `getProductTime` is always the authored time divided by the product of every speed factor
//   applied, never a compounding of rounded values; every slot and ring gets the new time at once.
// - `readyGetProductPoints` holds, in array order, the slots whose `isReady` was set at its last
//   rebuild; slots rebuild it when they become ready.
// - Exactly one of its two menus is enabled once the scene has started: `UnlockMenu` while locked,
//   `productionUpgrade` once bought.
// - The first-product prompt (CheckFirstUnlock) is given at most once per station per scene.
// - Multipliers are not saved: the island upgrades replay them at each level start.
class ProductionPoint : public engine::Behaviour {
    ENGINE_CLASS(ProductionPoint);

public:
    engine::Ref<CustomerManager> customerManager;
    ProductType productType = ProductType::Coconut;
    engine::Ref<engine::GameObject> productObj;
    int productPrice = 0;
    float getProductTime = 0;
    float startgetProductTime = 0;
    std::vector<engine::Ref<::GetProductPoint>> getProductPoints;
    std::vector<engine::Ref<::GetProductPoint>> readyGetProductPoints;
    std::string keystring;
    bool isUnlocked = false;
    bool isFirstProduct = false;
    engine::Ref<engine::GameObject> tableObj;
    engine::Ref<engine::GameObject> unlockFrame;
    engine::Ref<ProductionUpgrade> UnlockMenu;
    engine::Ref<ProductionUpgrade> productionUpgrade;
    bool isFirstChecked = false;
    int speedMultiplier = 1;
    int priceMultiplier = 1;

    void SetUnlocked();
    void GetIfUnlocked();
    void UpdateGetProductPointSetting();
    void UpdateReadyGetProductPoint();
    // The first ready slot no worker holds, or nullptr; also stored in `getProductPoint`.
    ::GetProductPoint* GetProductPoint(::GetProductPoint*& getProductPoint);
    ::GetProductPoint* GetProductPoint();
    void UnlockNewOutputPoint();
    void CheckFirstUnlock();
    void MultipleProductSpeed(int amount);
    void MultipleProductPrice(int amount);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void ShowBought();
    // Enables the unlock menu while locked and the upgrade menu once bought.
    void ShowMenu(bool locked);
};
