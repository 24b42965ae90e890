// One entry of the island upgrade menu: a one-off upgrade bought once and replayed at start.
#include "economy/MainUpgradeContent.h"

#include "controls/SoundManager.h"
#include "economy/MainUpgradePanel.h"
#include "engine/object/Fault.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/PlayerControl.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"
#include "state/DataManager.h"
#include "state/SaveKeys.h"

// Runs one entry of an upgrade menu, from showing its price to applying its effect. Once enabled,
// it listens to the wallet and swaps its button sprites when the coins cross the cost. A press
// released on the button leads to UpgradePressed, which pays, tells the panel, saves a flag and
// applies the upgrade. CheckIfUpgraded reads that flag back and applies the same effect without
// paying. The panel reference must be set before the entry is enabled, because OnEnable reaches
// the coins through Wallet, which throws without it.
ENGINE_REFLECT(MainUpgradeContent) {
    r.Field("upgradeCost", &MainUpgradeContent::upgradeCost)
        .Field("upgradePriceText", &MainUpgradeContent::upgradePriceText)
        .Field("buttonAni", &MainUpgradeContent::buttonAni)
        .Field("upgradeButtonImage", &MainUpgradeContent::upgradeButtonImage)
        .Field("upgradeButtonImage_Top", &MainUpgradeContent::upgradeButtonImage_Top)
        .Field("upgradeButton_nor_Sprite_Top", &MainUpgradeContent::upgradeButton_nor_Sprite_Top)
        .Field("upgradeButton_nor_Sprite_Base", &MainUpgradeContent::upgradeButton_nor_Sprite_Base)
        .Field("upgradeButton_NotBuyable_Sprite_Top",
               &MainUpgradeContent::upgradeButton_NotBuyable_Sprite_Top)
        .Field("upgradeButton_NotBuyable_Sprite_Base",
               &MainUpgradeContent::upgradeButton_NotBuyable_Sprite_Base)
        .Field("keystring", &MainUpgradeContent::keystring)
        .Field("mainUpgradeType", &MainUpgradeContent::mainUpgradeType)
        .Field("customerManager", &MainUpgradeContent::customerManager)
        .Field("unlockWorkerBox", &MainUpgradeContent::unlockWorkerBox)
        .Field("productionPoint", &MainUpgradeContent::productionPoint)
        .Field("multipleProfitAmount", &MainUpgradeContent::multipleProfitAmount)
        .Field("multipleProductionSpeedAmount", &MainUpgradeContent::multipleProductionSpeedAmount)
        .Field("multipleWalkingSpeedAmount", &MainUpgradeContent::multipleWalkingSpeedAmount)
        .Field("newCustomer", &MainUpgradeContent::newCustomer)
        .Field("workers", &MainUpgradeContent::workers)
        .Field("allPPs", &MainUpgradeContent::allPPs)
        .Field("tutorialArrow", &MainUpgradeContent::tutorialArrow)
        .Method("PointerDown", &MainUpgradeContent::PointerDown)
        .Method("PointerUp", &MainUpgradeContent::PointerUp)
        .Method("PointerExit", &MainUpgradeContent::PointerExit)
        .Method("ShowUpgradeArrow", &MainUpgradeContent::ShowUpgradeArrow);
}

namespace {

// Animation and pictures are optional: this helper and SetSprite skip a reference that is not set,
// so the entry still works without them.
void Play(const engine::Ref<engine::ClipPlayer>& player, const char* clip) {
    if (player) player->Play(clip);
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

MoneyManager& MainUpgradeContent::Wallet() const {
    if (!mainUpgrade)
        throw engine::Fault("MainUpgradeContent on " + gameObject().path() +
                            " has no panel: it must sit inside its MainUpgradePanel's menu, hidden "
                            "until the panel is "
                            "created, and be listed in the panel's mainUpgradeContents");
    return *mainUpgrade->moneyManager;
}

void MainUpgradeContent::OnEnable() {
    Listen(Wallet().onCoinUpdate, [this](std::int64_t amount, bool isAddingMoney) {
        OnCoinAmountChanged(amount, isAddingMoney);
    });
    // The coins may have changed before the entry began listening, so availability is read from
    // the wallet here rather than left to the next change. It has to come before RefreshLook,
    // which picks the sprites by it.
    CheckIfUpgradeAvailable();
    RefreshLook();
}

bool MainUpgradeContent::CheckIfUpgradeAvailable() {
    // Having exactly the cost is enough: 100 coins buy an entry that costs 100.
    isUpgradeAvailable = Wallet().currentCoin >= upgradeCost;
    return isUpgradeAvailable;
}

void MainUpgradeContent::RefreshLook() {
    if (upgradePriceText) upgradePriceText->text = DataManager::CoinFormatting(upgradeCost);
    SetSprite(upgradeButtonImage, isUpgradeAvailable ? upgradeButton_nor_Sprite_Base
                                                     : upgradeButton_NotBuyable_Sprite_Base);
    SetSprite(upgradeButtonImage_Top, isUpgradeAvailable ? upgradeButton_nor_Sprite_Top
                                                         : upgradeButton_NotBuyable_Sprite_Top);
}

// The amount is compared with the full cost, so it must be the new coin total, not the change.
// Sprites are redrawn only on a crossing: at a cost of 100, a rise from 80 to 120 redraws, and a
// further rise to 150 does nothing.
void MainUpgradeContent::OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney) {
    if (isUpgraded) return;
    if (isAddingMoney && !isUpgradeAvailable && amount >= upgradeCost) {
        isUpgradeAvailable = true;
        RefreshLook();
    } else if (!isAddingMoney && isUpgradeAvailable && amount < upgradeCost) {
        isUpgradeAvailable = false;
        RefreshLook();
    }
}

void MainUpgradeContent::ShowUpgradeArrow() {
    if (tutorialArrow) tutorialArrow->SetActive(true);
}

void MainUpgradeContent::PointerDown() {
    Play(buttonAni, "Ani_ButtonTap");
    // Arms the button. Only a release that finds this flag still set buys, so a press that began
    // elsewhere has no effect.
    isButtonPressed = true;
}

void MainUpgradeContent::PointerUp() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
    UpgradePressed();
}

// Leaving the button cancels the press: the flag is cleared, so a later release finds nothing to
// do and no coins are spent.
void MainUpgradeContent::PointerExit() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
}

void MainUpgradeContent::UpgradePressed() {
    // A bought entry leaves the menu at once; the check also keeps a second release within the
    // same frame from paying twice.
    if (!isUpgradeAvailable || isUpgraded) return;
    if (tutorialArrow) tutorialArrow->SetActive(false);
    // The panel hears this decrease while its lowest cost still counts this entry.
    Wallet().ReduceCoin(upgradeCost);
    mainUpgrade->NewUpgrade(this);
    if (SoundManager::instance) {
        SoundManager::instance->PlaySingle(SoundManager::instance->audio_upgrade);
        SoundManager::instance->PlayVibration_Light();
    }
    // The flag is stored under keystring, so each entry needs its own; two entries sharing one
    // would both read as bought. Only the purchase is saved here, and CheckIfUpgraded rebuilds the
    // effect from it.
    save_keys::kIslandUpgradeBought.For(keystring).Write(world().prefs(), 1);
    isUpgraded = true;
    ExcecueUpgrade();
}

// Each call that finds the flag set applies the effect again, so it belongs once in a scene start.
// It does not touch the wallet and so works before the panel reference is set.
bool MainUpgradeContent::CheckIfUpgraded() {
    isUpgraded = save_keys::kIslandUpgradeBought.For(keystring).Read(world().prefs()) == 1;
    if (isUpgraded) ExcecueUpgrade();
    return isUpgraded;
}

// Shared by a fresh purchase and the replay of a saved one, so it neither charges nor saves. Each
// type uses only its own fields: AddOneWorker needs unlockWorkerBox, for example, while
// productionPoint may stay empty.
void MainUpgradeContent::ExcecueUpgrade() {
    switch (mainUpgradeType) {
        case MainUpgradeType::AddOneCustomer: customerManager->AddOneCustomer(newCustomer); break;
        case MainUpgradeType::AddOneWorker: unlockWorkerBox->SetUnlocked(); break;
        case MainUpgradeType::xProfit:
            productionPoint->MultipleProductPrice(multipleProfitAmount);
            break;
        case MainUpgradeType::xProductionSpeed:
            productionPoint->MultipleProductSpeed(multipleProductionSpeedAmount);
            break;
        case MainUpgradeType::xWalkingSpeed:
            // The list types reach every listed object, and an empty list changes nothing.
            for (const engine::Ref<PlayerControl>& worker : workers)
                worker->UpdateSpeedMultiplier(multipleWalkingSpeedAmount);
            break;
        case MainUpgradeType::GlobalProfit:
            for (const engine::Ref<ProductionPoint>& point : allPPs)
                point->MultipleProductPrice(multipleProfitAmount);
            break;
    }
    // Whatever the type, the entry hides itself last, so a bought upgrade drops out of the menu
    // after a purchase and after a replay alike.
    gameObject().SetActive(false);
}
