// One entry of the island upgrade menu: a one-off upgrade bought once and replayed at start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "economy/MoneyManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CustomerControl;
class CustomerManager;
class MainUpgradePanel;
class PlayerControl;
class ProductionPoint;
class UnlockWorkerBox;

// One entry of the island upgrade menu: an upgrade bought once, saved as 1 under `keystring`,
// whose effect (by `mainUpgradeType`) is applied on purchase and again at every later scene start.
//
// Contract:
// - Its owning panel sets `mainUpgrade` on create; the entry sits in the hidden menu, so its
//   enable (subscription to the wallet, price label, sprite pair) comes later.
// - A purchase needs `isUpgradeAvailable`, kept by the coin-changed event while the menu shows
//   and recomputed each time it opens. It pays `upgradeCost`, tells the panel, saves the key
//   (no flush), applies the effect and deactivates the entry's object.
// - Factors multiply the targets' multipliers; two ×2 profit entries on one station give ×4.
class MainUpgradeContent : public engine::Behaviour {
    ENGINE_CLASS(MainUpgradeContent);

public:
    std::int64_t upgradeCost = 0;
    engine::Ref<MainUpgradePanel> mainUpgrade;
    engine::Ref<engine::Text> upgradePriceText;
    engine::Ref<engine::ClipPlayer> buttonAni;
    engine::Ref<engine::Image> upgradeButtonImage;
    engine::Ref<engine::Image> upgradeButtonImage_Top;
    engine::SpriteRef upgradeButton_nor_Sprite_Top;
    engine::SpriteRef upgradeButton_nor_Sprite_Base;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Top;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Base;
    std::string keystring;
    bool isUpgradeAvailable = false;
    bool isButtonPressed = false;
    bool isUpgraded = false;
    MainUpgradeType mainUpgradeType = MainUpgradeType::AddOneCustomer;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<UnlockWorkerBox> unlockWorkerBox;
    engine::Ref<ProductionPoint> productionPoint;
    int multipleProfitAmount = 0;
    int multipleProductionSpeedAmount = 0;
    int multipleWalkingSpeedAmount = 0;
    engine::Ref<CustomerControl> newCustomer;
    std::vector<engine::Ref<PlayerControl>> workers;
    std::vector<engine::Ref<ProductionPoint>> allPPs;
    engine::Ref<engine::GameObject> tutorialArrow;

    void PointerDown();
    void PointerUp();
    void PointerExit();
    void ShowUpgradeArrow();
    bool CheckIfUpgraded();
    bool CheckIfUpgradeAvailable();
    void OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney);

private:
    void OnEnable() override;
    void OnDisable() override;

    void UpgradePressed();
    void ExcecueUpgrade();
    void RefreshLook();
    MoneyManager& Wallet() const;

    engine::Ref<MoneyManager> subscribedWallet_;
    MoneyManager::OnCoinUpdate::Token coinToken_;
};
