// The island upgrade menu and its HUD button, whose arrow shows when one is affordable.
#include "economy/MainUpgradePanel.h"

#include <algorithm>
#include <limits>

#include "controls/SoundManager.h"
#include "economy/MainUpgradeContent.h"
#include "engine/world/World.h"
#include "state/SaveKeys.h"

// Tracks the cheapest unbought entry and switches the arrow on the HUD button as the wallet's
// balance passes that price. SetContent builds the open list and the threshold on the first frame;
// after that the wallet's event drives OnCoinAmountChanged, while a purchase arrives through
// NewUpgrade, which recomputes the threshold. The pointer methods turn a press and release into
// opening the menu, which also ends a pending tutorial and restarts the clock.
ENGINE_REFLECT(MainUpgradePanel) {
    r.Field("mainUpgradePanel", &MainUpgradePanel::mainUpgradePanel)
        .Field("moneyManager", &MainUpgradePanel::moneyManager)
        .Field("mainUpgradeContents", &MainUpgradePanel::mainUpgradeContents)
        .Field("allUpgradedText", &MainUpgradePanel::allUpgradedText)
        .Field("upgradeAvailableArrow", &MainUpgradePanel::upgradeAvailableArrow)
        .Field("buttonAni", &MainUpgradePanel::buttonAni)
        .Field("withFirstTutorial", &MainUpgradePanel::withFirstTutorial)
        .Field("mainUpgradeButton", &MainUpgradePanel::mainUpgradeButton)
        .Field("mainUpgradeMask", &MainUpgradePanel::mainUpgradeMask)
        .Field("firstArrow", &MainUpgradePanel::firstArrow)
        .Field("firstUpgrade", &MainUpgradePanel::firstUpgrade)
        .Method("PointerDown", &MainUpgradePanel::PointerDown)
        .Method("PointerUp", &MainUpgradePanel::PointerUp)
        .Method("PointerExit", &MainUpgradePanel::PointerExit)
        .Method("ShowMainUpgradeMenu", &MainUpgradePanel::ShowMainUpgradeMenu)
        .Method("HideMainUpgradeMenu", &MainUpgradePanel::HideMainUpgradeMenu)
        // Replaying AddOneCustomer needs the task board's ready lists, built at -100.
        .ExecutionOrder(100);
}

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Play(const engine::Ref<engine::ClipPlayer>& player, const char* clip) {
    if (player) player->Play(clip);
}

void ButtonFeedback() {
    if (!SoundManager::instance) return;
    SoundManager::instance->PlaySingle(SoundManager::instance->audio_button);
    SoundManager::instance->PlayVibration_Light();
}

}  // namespace

void MainUpgradePanel::OnCreate() {
    for (const engine::Ref<MainUpgradeContent>& content : mainUpgradeContents)
        if (content) content->mainUpgrade = this;
    // With withFirstTutorial off, the saved key is not read at all and the HUD button keeps its
    // authored state.
    isTutorialCompleted =
        !withFirstTutorial || save_keys::kMainUpgradeTutorial.Read(world().prefs()) == 1;
    if (!isTutorialCompleted) SetShown(mainUpgradeButton, false);
}

void MainUpgradePanel::OnEnable() {
    Listen(moneyManager->onCoinUpdate, [this](std::int64_t amount, bool isAddingMoney) {
        OnCoinAmountChanged(amount, isAddingMoney);
    });
}

void MainUpgradePanel::OnFirstFrame() { SetContent(); }

// Must run once per scene, since it appends to the open list without clearing it. With costs 500,
// 200 and 300 and the 200 entry already bought, the threshold becomes 300, and a balance of
// exactly 300 shows the arrow.
void MainUpgradePanel::SetContent() {
    currentLowestCost = kNoOpenCost;
    for (const engine::Ref<MainUpgradeContent>& content : mainUpgradeContents) {
        if (content->CheckIfUpgraded()) continue;
        activeMainUpgradeContents.push_back(content);
        currentLowestCost = std::min(currentLowestCost, content->upgradeCost);
    }
    if (activeMainUpgradeContents.empty()) {
        ShowAllUpgraded();
        // Nothing is left to buy, so the arrow must not keep an authored "shown".
        SetShown(upgradeAvailableArrow, false);
    } else if (moneyManager->currentCoin >= currentLowestCost) {
        SetUpgradeAvailable(true);
    }
}

void MainUpgradePanel::SetUpgradeAvailable(bool isAvailable) {
    if (!isTutorialCompleted) {
        SetShown(mainUpgradeButton, true);
        SetShown(mainUpgradeMask, true);
        SetShown(firstArrow, true);
        world().time().SetTimeScale(0.0f);
    }
    isUpgradeAvailable = isAvailable;
    SetShown(upgradeAvailableArrow, isUpgradeAvailable);
}

void MainUpgradePanel::ShowAllUpgraded() {
    isAllUpgraded = true;
    if (allUpgradedText) allUpgradedText->gameObject().SetActive(true);
}

void MainUpgradePanel::OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney) {
    // NewUpgrade leaves the old threshold in place when the last entry goes, so without this
    // return a later coin gain could bring the arrow back with nothing to buy.
    if (isAllUpgraded) return;
    // With a threshold of 300, going from 250 to 350 shows the arrow, a spend down to 330 changes
    // nothing, and a spend down to 250 hides it.
    if (isAddingMoney && !isUpgradeAvailable) {
        if (amount >= currentLowestCost) SetUpgradeAvailable(true);
    } else if (!isAddingMoney && isUpgradeAvailable) {
        if (amount < currentLowestCost) SetUpgradeAvailable(false);
    }
}

// The payment has already raised the coin event against the old threshold, so the new one is
// worked out here. With entries at 100 and 300 and a balance of 400, buying the first leaves 300
// coins and a threshold of 300, so the arrow stays.
void MainUpgradePanel::NewUpgrade(engine::Ref<MainUpgradeContent> mainUpgradeContent) {
    std::erase(activeMainUpgradeContents, mainUpgradeContent);
    if (activeMainUpgradeContents.empty()) {
        ShowAllUpgraded();
        SetUpgradeAvailable(false);
        return;
    }
    // Starting from the largest value lets any open entry lower it; if the loop skips them all,
    // practically no balance can reach it.
    currentLowestCost = std::numeric_limits<std::int64_t>::max();
    for (const engine::Ref<MainUpgradeContent>& content : activeMainUpgradeContents)
        if (content && !content->isUpgraded)
            currentLowestCost = std::min(currentLowestCost, content->upgradeCost);
    // A showing arrow is left for the next coin decrease to re-test.
    if (moneyManager->currentCoin >= currentLowestCost) SetUpgradeAvailable(true);
}

void MainUpgradePanel::PointerDown() {
    Play(buttonAni, "Ani_ButtonTap");
    isButtonPressed = true;
}

void MainUpgradePanel::PointerUp() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
    ShowMainUpgradeMenu();
}

// Clearing the flag cancels the press, so a release after the pointer has left the button does not
// open the menu.
void MainUpgradePanel::PointerExit() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
}

void MainUpgradePanel::ShowMainUpgradeMenu() {
    SetShown(mainUpgradePanel, true);
    ButtonFeedback();
    if (isTutorialCompleted) return;
    world().time().SetTimeScale(1.0f);
    SetShown(mainUpgradeMask, false);
    SetShown(firstArrow, false);
    save_keys::kMainUpgradeTutorial.Write(world().prefs(), 1);
    isTutorialCompleted = true;
    // Comes after the panel has been activated above, because the entry sits inside that menu.
    if (firstUpgrade) firstUpgrade->ShowUpgradeArrow();
}

void MainUpgradePanel::HideMainUpgradeMenu() {
    SetShown(mainUpgradePanel, false);
    if (SoundManager::instance)
        SoundManager::instance->PlaySingle(SoundManager::instance->audio_button);
}
