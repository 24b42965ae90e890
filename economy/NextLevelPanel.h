// The next-island purchase: a HUD button, the panel it opens and its buy button.
#pragma once

#include <cstdint>

#include "economy/MoneyManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ProductionUpgrade;

// The next-island purchase: a HUD button, the panel it opens and the panel's buy button.
//
// Contract:
// - The purchase is possible once the island's progress is complete (AllUpgraded) and the wallet
//   holds `nextLevelCost`; the arrow on the HUD button shows exactly then. Affordability is
//   re-tested on the wallet's coin-changed event only when a change can cross the price.
// - Buying starts once (`isPressed` is never cleared in the scene; the panel can no longer be
//   closed): the gem reward flies, "next level" is logged, and 1.5 s of scaled time later the
//   whole coin balance is emptied and saved, the next level's build index is saved, the light-dim
//   flag is raised and that scene loads. After the last level scene the store is erased, both
//   tutorials are marked done and build index 1 is next.
// - With the next-island tutorial pending ("nextlevelTutorial" not 1) the HUD button stays
//   hidden until the watched station reaches level 15; then the island pauses (time scale 0) and
//   the key is saved; opening the panel resumes it (time scale 1).
class NextLevelPanel : public engine::Behaviour {
    ENGINE_CLASS(NextLevelPanel);

public:
    static constexpr int kTutorialLevel = 15;
    static constexpr float kLoadDelaySeconds = 1.5f;

    engine::Ref<engine::GameObject> nextLevelPanel;
    engine::Ref<MoneyManager> moneyManager;
    std::int64_t nextLevelCost = 0;
    bool isUpgradeAvailable = false;
    engine::Ref<engine::GameObject> upgradeAvailableArrow;
    bool isButtonPressed = false;
    engine::Ref<engine::ClipPlayer> buttonAni;
    bool isAllUpgraded = false;
    engine::Ref<engine::Text> upgradePriceText;
    engine::Ref<engine::Image> upgradeButtonImage;
    engine::Ref<engine::Image> upgradeButtonImage_Top;
    engine::SpriteRef upgradeButton_nor_Sprite_Top;
    engine::SpriteRef upgradeButton_nor_Sprite_Base;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Top;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Base;
    engine::Ref<engine::ClipPlayer> buttonAni_Purchase;
    bool isButtonPressed_Purchase = false;
    engine::Ref<engine::Image> nextIslandImage;
    engine::Ref<engine::Text> upgradeAllText;
    bool withFirstTutorial = false;
    bool isTutorialCompleted = false;
    engine::Ref<engine::GameObject> nextLvButton;
    engine::Ref<engine::GameObject> mainUpgradeMask;
    engine::Ref<engine::GameObject> firstArrow;
    engine::Ref<ProductionUpgrade> productionUpgrade;
    bool isPressed = false;
    int gemRewardAmount = 5;

    void AllUpgraded();
    void PointerDown();
    void PointerUp();
    void PointerExit();
    void ShowNextLevelPanel();
    void HideNextLevelMenu();
    void PointerDownPurchase();
    void PointerUpPurchase();
    void PointerExitPurchase();
    void CheckIfUpgradeAvailable();
    void OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney);
    void OnPPUpgrade(int amount);
    // Reached by the delayed call the purchase schedules.
    void LoadNextScene();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void TutorialCheck();
    void SetUpgradeAvailable();
    void BtnPurchaseNextLevelPressed();
    int NextBuildIndex();
    void StopWatchingStation();

    engine::Ref<MoneyManager> subscribedWallet_;
    MoneyManager::OnCoinUpdate::Token coinToken_;
    engine::Ref<ProductionUpgrade> watchedStation_;
    engine::Event<int>::Token upgradeToken_;
};
