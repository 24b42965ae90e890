// The next-island purchase: a HUD button, the panel it opens and its buy button.
#include "economy/NextLevelPanel.h"

#include <string>

#include "controls/SoundManager.h"
#include "economy/ProductionUpgrade.h"
#include "engine/object/Fault.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "state/DataManager.h"
#include "state/SaveKeys.h"

// Sells the move to the next island once AllUpgraded has been called and the balance covers
// nextLevelCost. Coin events and AllUpgraded lead to CheckIfUpgradeAvailable, whose result sets
// the sprites and the arrow and gates the buy button. A purchase sends off the gem reward; after a
// delay LoadNextScene empties the wallet, picks the build index and loads that scene. With the
// tutorial pending, the HUD button stays hidden until a production upgrade reaches kTutorialLevel,
// and the clock then stands still until the panel is opened.
ENGINE_REFLECT(NextLevelPanel) {
    r.Field("nextLevelPanel", &NextLevelPanel::nextLevelPanel)
        .Field("moneyManager", &NextLevelPanel::moneyManager)
        .Field("nextLevelCost", &NextLevelPanel::nextLevelCost)
        .Field("upgradeAvailableArrow", &NextLevelPanel::upgradeAvailableArrow)
        .Field("buttonAni", &NextLevelPanel::buttonAni)
        .Field("upgradePriceText", &NextLevelPanel::upgradePriceText)
        .Field("upgradeButtonImage", &NextLevelPanel::upgradeButtonImage)
        .Field("upgradeButtonImage_Top", &NextLevelPanel::upgradeButtonImage_Top)
        .Field("upgradeButton_nor_Sprite_Top", &NextLevelPanel::upgradeButton_nor_Sprite_Top)
        .Field("upgradeButton_nor_Sprite_Base", &NextLevelPanel::upgradeButton_nor_Sprite_Base)
        .Field("upgradeButton_NotBuyable_Sprite_Top",
               &NextLevelPanel::upgradeButton_NotBuyable_Sprite_Top)
        .Field("upgradeButton_NotBuyable_Sprite_Base",
               &NextLevelPanel::upgradeButton_NotBuyable_Sprite_Base)
        .Field("buttonAni_Purchase", &NextLevelPanel::buttonAni_Purchase)
        .Field("nextIslandImage", &NextLevelPanel::nextIslandImage)
        .Field("upgradeAllText", &NextLevelPanel::upgradeAllText)
        .Field("withFirstTutorial", &NextLevelPanel::withFirstTutorial)
        .Field("nextLvButton", &NextLevelPanel::nextLvButton)
        .Field("mainUpgradeMask", &NextLevelPanel::mainUpgradeMask)
        .Field("firstArrow", &NextLevelPanel::firstArrow)
        .Field("productionUpgrade", &NextLevelPanel::productionUpgrade)
        .Field("gemRewardAmount", &NextLevelPanel::gemRewardAmount)
        .Method("AllUpgraded", &NextLevelPanel::AllUpgraded)
        .Method("PointerDown", &NextLevelPanel::PointerDown)
        .Method("PointerUp", &NextLevelPanel::PointerUp)
        .Method("PointerExit", &NextLevelPanel::PointerExit)
        .Method("ShowNextLevelPanel", &NextLevelPanel::ShowNextLevelPanel)
        .Method("HideNextLevelMenu", &NextLevelPanel::HideNextLevelMenu)
        .Method("PointerDownPurchase", &NextLevelPanel::PointerDownPurchase)
        .Method("PointerUpPurchase", &NextLevelPanel::PointerUpPurchase)
        .Method("PointerExitPurchase", &NextLevelPanel::PointerExitPurchase)
        .Method("LoadNextScene", &NextLevelPanel::LoadNextScene);
}

namespace {

constexpr int kFirstLevelIndex = 1;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void HideIfShown(const engine::Ref<engine::GameObject>& object) {
    if (object && object->activeSelf()) object->SetActive(false);
}

void Play(const engine::Ref<engine::ClipPlayer>& player, const char* clip) {
    if (player) player->Play(clip);
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
    if (image) image->sprite = sprite;
}

DataManager& Saved(const engine::GameObject& owner) {
    if (!DataManager::instance)
        throw engine::Fault(
            "NextLevelPanel on " + owner.path() +
            " cannot move on to the next island: no DataManager (start from the bootstrap scene)");
    return *DataManager::instance;
}

}  // namespace

// Has to settle isTutorialCompleted before OnEnable, which reads it to decide whether to listen
// for production upgrades.
void NextLevelPanel::OnCreate() {
    if (withFirstTutorial) TutorialCheck();
    else isTutorialCompleted = true;
}

void NextLevelPanel::TutorialCheck() {
    isTutorialCompleted = save_keys::kNextLevelTutorial.Read(world().prefs()) == 1;
    if (isTutorialCompleted) return;
    SetShown(nextLvButton, false);
}

void NextLevelPanel::OnEnable() {
    Listen(moneyManager->onCoinUpdate, [this](std::int64_t amount, bool isAddingMoney) {
        OnCoinAmountChanged(amount, isAddingMoney);
    });
    // productionUpgrade is used only while the tutorial is pending, so it must be assigned in that
    // case and may stay empty otherwise.
    if (!isTutorialCompleted)
        Listen(productionUpgrade->onUpgrade, [this](int level) { OnPPUpgrade(level); });
}

void NextLevelPanel::OnFirstFrame() {
    if (upgradePriceText) upgradePriceText->text = DataManager::CoinFormatting(nextLevelCost);
    CheckIfUpgradeAvailable();
}

void NextLevelPanel::AllUpgraded() {
    isAllUpgraded = true;
    CheckIfUpgradeAvailable();
}

void NextLevelPanel::CheckIfUpgradeAvailable() {
    // Both conditions are needed, and an exact balance is enough: at a cost of 5000, 5000 coins
    // qualify once AllUpgraded has been called, while 9000 without that call do not.
    isUpgradeAvailable = isAllUpgraded && moneyManager->currentCoin >= nextLevelCost;
    SetUpgradeAvailable();
}

void NextLevelPanel::SetUpgradeAvailable() {
    if (upgradePriceText) upgradePriceText->text = DataManager::CoinFormatting(nextLevelCost);
    if (isUpgradeAvailable) {
        SetSprite(upgradeButtonImage, upgradeButton_nor_Sprite_Base);
        SetSprite(upgradeButtonImage_Top, upgradeButton_nor_Sprite_Top);
        // The unavailable branch does not undo this line or the next. A later spend brings back
        // the not-buyable sprites, but the cleared material and the hidden text stay, as nothing
        // here sets isAllUpgraded back to false.
        if (nextIslandImage) nextIslandImage->materialOverride.clear();
        if (upgradeAllText) upgradeAllText->gameObject().SetActive(false);
        // Depends on withFirstTutorial, not on isTutorialCompleted, so the arrow can return after
        // the tutorial; opening the panel hides it again.
        if (withFirstTutorial) SetShown(firstArrow, true);
    } else {
        SetSprite(upgradeButtonImage, upgradeButton_NotBuyable_Sprite_Base);
        SetSprite(upgradeButtonImage_Top, upgradeButton_NotBuyable_Sprite_Top);
    }
    SetShown(upgradeAvailableArrow, isUpgradeAvailable);
}

void NextLevelPanel::OnCoinAmountChanged(std::int64_t /*amount*/, bool isAddingMoney) {
    // Re-tests only when the change could flip the state: a gain while unavailable or a spend
    // while available. The other two cases cannot alter the result.
    if (isAddingMoney != isUpgradeAvailable) CheckIfUpgradeAvailable();
}

void NextLevelPanel::PointerDown() {
    Play(buttonAni, "Ani_ButtonTap");
    isButtonPressed = true;
}

void NextLevelPanel::PointerUp() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
    ShowNextLevelPanel();
}

// Leaving the button drops the press, so the panel opens only when the release comes without the
// pointer having left first.
void NextLevelPanel::PointerExit() {
    if (!isButtonPressed) return;
    isButtonPressed = false;
    Play(buttonAni, "Ani_ButtonRelease");
}

void NextLevelPanel::ShowNextLevelPanel() {
    // Ends the pause started by OnPPUpgrade. It is set on every opening, so the clock runs at
    // normal speed from here whatever it was before.
    world().time().SetTimeScale(1.0f);
    SetShown(nextLevelPanel, true);
    if (SoundManager::instance) {
        SoundManager::instance->PlaybuttonSound();
        SoundManager::instance->PlayVibration_Light();
    }
    if (!withFirstTutorial) return;
    HideIfShown(mainUpgradeMask);
    HideIfShown(firstArrow);
}

void NextLevelPanel::HideNextLevelMenu() {
    // Once the purchase has started the panel can no longer be closed, and it stays up until the
    // scene changes.
    if (isPressed) return;
    SetShown(nextLevelPanel, false);
    if (SoundManager::instance) SoundManager::instance->PlaybuttonSound();
}

void NextLevelPanel::PointerDownPurchase() {
    Play(buttonAni_Purchase, "Ani_ButtonTap");
    isButtonPressed_Purchase = true;
}

void NextLevelPanel::PointerUpPurchase() {
    if (!isButtonPressed_Purchase) return;
    isButtonPressed_Purchase = false;
    Play(buttonAni_Purchase, "Ani_ButtonRelease");
    BtnPurchaseNextLevelPressed();
}

void NextLevelPanel::PointerExitPurchase() {
    if (!isButtonPressed_Purchase) return;
    isButtonPressed_Purchase = false;
    Play(buttonAni_Purchase, "Ani_ButtonRelease");
}

// Takes no coins itself; LoadNextScene later sets the whole balance to zero, so anything above the
// cost is lost too. isPressed is not cleared in this code, which keeps a second tap from paying
// the gems or scheduling the load again.
void NextLevelPanel::BtnPurchaseNextLevelPressed() {
    if (isPressed || !isUpgradeAvailable) return;
    isPressed = true;
    glm::vec3 from{0.0f};
    if (upgradeButtonImage_Top) {
        if (const auto* rect = upgradeButtonImage_Top->GetComponent<engine::RectTransform>())
            from = {rect->screenPosition(), 0.0f};
    }
    moneyManager->AddGemFromUI(from, gemRewardAmount);
    world().log().Info("next level");
    // Gems still in flight when the scene goes are not counted, so the delay has to outlast them:
    // up to 0.3 seconds of waiting plus 0.5 of movement, and a few frames.
    Invoke("LoadNextScene", kLoadDelaySeconds);
}

int NextLevelPanel::NextBuildIndex() {
    const engine::SceneManager& scenes = world().scenes();
    const int current = scenes.activeSceneBuildIndex();
    if (current < 0) {
        // A scene outside the build list has no "next"; index 0 would strand the player on the
        // bootstrap scene, so go on with the first level and keep the save.
        world().log().Warning(
            "NextLevelPanel on " + gameObject().path() +
            ": the active scene is not in the build list; loading the first level");
        return kFirstLevelIndex;
    }
    // With 5 scenes in the build list, index 3 leads to 4, but from 4 the sum 5 is out of range
    // and the game starts over at the first level.
    if (current + 1 < scenes.sceneCountInBuildSettings()) return current + 1;
    engine::PrefsStore& prefs = world().prefs();
    // The wipe removes every stored preference, so the two tutorial keys are written back
    // afterwards to keep the tutorials from running again on the new round.
    prefs.DeleteAll();
    save_keys::kMainUpgradeTutorial.Write(prefs, 1);
    save_keys::kNextLevelTutorial.Write(prefs, 1);
    return kFirstLevelIndex;
}

void NextLevelPanel::LoadNextScene() {
    // Fetched first, so a missing DataManager raises its fault before the balance or the saved
    // state has been touched.
    DataManager& saved = Saved(gameObject());
    if (SoundManager::instance) {
        SoundManager::instance->PlayMoneySound();
        SoundManager::instance->PlayVibration_Light();
    }
    // Writing the balance directly raises no coin event, so the panels do not react while the
    // scene is on its way out.
    moneyManager->currentCoin = 0;
    saved.currentCoin = 0;
    saved.Save();
    // Deleted after Save, so the key is gone whatever Save wrote to it.
    save_keys::kCurrentCoin.Delete(world().prefs());
    // NextBuildIndex may wipe the preferences, so it runs after Save, whose data would otherwise
    // be written back, and before SaveLastScene, whose data should outlive the wipe.
    saved.buildLvIndex = NextBuildIndex();
    saved.SaveLastScene();
    saved.withLightDim = true;
    world().scenes().LoadScene(saved.buildLvIndex);
}

// The argument is the level passed by the upgrade event; levels below kTutorialLevel are ignored
// and listening goes on.
void NextLevelPanel::OnPPUpgrade(int amount) {
    if (amount < kTutorialLevel) return;
    // Makes this a one-time step. The tutorial is also marked done here, when the button appears,
    // so a later enable does not subscribe again.
    StopListening(productionUpgrade->onUpgrade);
    SetShown(nextLvButton, true);
    SetShown(mainUpgradeMask, true);
    SetShown(firstArrow, true);
    world().time().SetTimeScale(0.0f);
    isTutorialCompleted = true;
    save_keys::kNextLevelTutorial.Write(world().prefs(), 1);
}
