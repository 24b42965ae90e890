// The island upgrade menu and its HUD button, whose arrow shows when one is affordable.
#pragma once

#include <cstdint>
#include <vector>

#include "economy/MoneyManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Text.h"

class MainUpgradeContent;

// The island upgrade menu and the HUD button that opens it. The menu lists one-off upgrades
// (MainUpgradeContent); the button carries an arrow exactly while the cheapest open upgrade is
// affordable.
//
// Contract:
// - On its first frame (after the task board's, see the execution order) every entry bought in an
//   earlier session re-applies its effect once, in list order, and leaves the menu; the others
//   are the open entries, and the cheapest of them sets the arrow's threshold.
// - The arrow is re-tested on the wallet's coin-changed event only when the change can cross the
//   threshold (an increase while not affordable, a decrease while affordable), and after each
//   purchase. A balance equal to the threshold is affordable.
// - Once every entry is bought the all-upgraded text shows, the arrow hides, and coin changes are
//   ignored for the rest of the scene.
// - With the first tutorial pending ("mainupgradeTutorial" not 1) the HUD button stays hidden
//   until an upgrade becomes affordable; then the island pauses (time scale 0) until the menu is
//   opened, which resumes it (time scale 1) and marks the tutorial done.
class MainUpgradePanel : public engine::Behaviour {
    ENGINE_CLASS(MainUpgradePanel);

public:
    static constexpr std::int64_t kNoOpenCost = 1'000'000'000'000;

    engine::Ref<engine::GameObject> mainUpgradePanel;
    engine::Ref<MoneyManager> moneyManager;
    std::vector<engine::Ref<MainUpgradeContent>> mainUpgradeContents;
    std::vector<engine::Ref<MainUpgradeContent>> activeMainUpgradeContents;
    std::int64_t currentLowestCost =
        kNoOpenCost;  // nothing counts as affordable before the first frame's survey
    bool isAllUpgraded = false;
    engine::Ref<engine::Text> allUpgradedText;
    bool isUpgradeAvailable = false;
    engine::Ref<engine::GameObject> upgradeAvailableArrow;
    bool isButtonPressed = false;
    engine::Ref<engine::ClipPlayer> buttonAni;
    bool withFirstTutorial = false;
    bool isTutorialCompleted = false;
    engine::Ref<engine::GameObject> mainUpgradeButton;
    engine::Ref<engine::GameObject> mainUpgradeMask;
    engine::Ref<engine::GameObject> firstArrow;
    engine::Ref<MainUpgradeContent> firstUpgrade;

    void PointerDown();
    void PointerUp();
    void PointerExit();
    void ShowMainUpgradeMenu();
    void HideMainUpgradeMenu();
    void NewUpgrade(engine::Ref<MainUpgradeContent> mainUpgradeContent);
    void OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;

    void SetContent();
    void SetUpgradeAvailable(bool isAvailable);
    void ShowAllUpgraded();
};
