// A station's pop-up menu: unlocking the station, or buying its levels and milestone stars.
#include "economy/ProductionUpgrade.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "controls/SoundManager.h"
#include "controls/TouchManager.h"
#include "economy/MainProgression.h"
#include "economy/ProgressBarControl.h"
#include "engine/physics/TapTest.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "production/ProductionPoint.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

// Runs one station's menu in either of two modes, selling the locked station or selling its
// levels. Coin changes arrive through OnCoinAmountChanged, which redraws the menu when the balance
// crosses the price. The redraw works out cost and affordability again and leaves the answer in
// isUpgradeAvailable, the flag that the buy button, the hold repeat and the arrow follow. A
// purchase goes from PointerDown to UpgradePressed or UnlockPressed, which take the coins. In
// upgrade mode the price, cost, stars and bar all derive from level, so it is read and clamped
// before the menu is first drawn.
void ProductionUpgrade::Star::Reflect(engine::StructReflector<Star>& r) {
    r.Field("startLevel", &Star::startLevel)
        .Field("targetLevel", &Star::targetLevel)
        .Field("starImage", &Star::starImage)
        .Field("isAchieved", &Star::isAchieved)
        .Field("isExtraPP", &Star::isExtraPP)
        .Field("isDoublePrice", &Star::isDoublePrice);
}

// After the stations (which enable the one menu that fits their state) and before the island
// upgrades are replayed.
ENGINE_REFLECT(ProductionUpgrade) {
    // Running state such as isUpgradeAvailable, pressingTime, maxLv and currentStar is not
    // registered here, because the code rebuilds it at run time.
    r.Field("productionPoint", &ProductionUpgrade::productionPoint)
        .Field("upgradeAvailableArrow", &ProductionUpgrade::upgradeAvailableArrow)
        .Field("tapDetectCollider", &ProductionUpgrade::tapDetectCollider)
        .Field("upgradeMenu", &ProductionUpgrade::upgradeMenu)
        .Field("gameManager", &ProductionUpgrade::gameManager)
        .Field("moneyManager", &ProductionUpgrade::moneyManager)
        .Field("touchManager", &ProductionUpgrade::touchManager)
        .Field("mainProgression", &ProductionUpgrade::mainProgression)
        .Field("lvKey", &ProductionUpgrade::lvKey)
        .Field("pressInterval", &ProductionUpgrade::pressInterval)
        .Field("level", &ProductionUpgrade::level)
        .Field("upgradeCost", &ProductionUpgrade::upgradeCost)
        .Field("CostList", &ProductionUpgrade::CostList)
        .Field("SellingPriceList", &ProductionUpgrade::SellingPriceList)
        .Field("level_Text", &ProductionUpgrade::level_Text)
        .Field("price_Text", &ProductionUpgrade::price_Text)
        .Field("duration_Text", &ProductionUpgrade::duration_Text)
        .Field("upgradeCost_Text", &ProductionUpgrade::upgradeCost_Text)
        .Field("upgradeButtonImage", &ProductionUpgrade::upgradeButtonImage)
        .Field("upgradeButtonImage_Top", &ProductionUpgrade::upgradeButtonImage_Top)
        .Field("upgradeCostMax_Text", &ProductionUpgrade::upgradeCostMax_Text)
        .Field("upgradeButtonCoinImage", &ProductionUpgrade::upgradeButtonCoinImage)
        .Field("upgradeButton_nor_Sprite_Top", &ProductionUpgrade::upgradeButton_nor_Sprite_Top)
        .Field("upgradeButton_NotBuyable_Sprite_Top",
               &ProductionUpgrade::upgradeButton_NotBuyable_Sprite_Top)
        .Field("upgradeButton_nor_Sprite_Base", &ProductionUpgrade::upgradeButton_nor_Sprite_Base)
        .Field("upgradeButton_NotBuyable_Sprite_Base",
               &ProductionUpgrade::upgradeButton_NotBuyable_Sprite_Base)
        .Field("buttonAni", &ProductionUpgrade::buttonAni)
        .Field("bonusDoubleProfit", &ProductionUpgrade::bonusDoubleProfit)
        .Field("bonusNewOutput", &ProductionUpgrade::bonusNewOutput)
        .Field("bonusPosY_1", &ProductionUpgrade::bonusPosY_1)
        .Field("bonusPosY_2", &ProductionUpgrade::bonusPosY_2)
        .Field("stars", &ProductionUpgrade::stars)
        .Field("LightedStarSprite", &ProductionUpgrade::LightedStarSprite)
        .Field("progressBar", &ProductionUpgrade::progressBar)
        .Field("isUnlockMenu", &ProductionUpgrade::isUnlockMenu)
        .Field("unlockCost", &ProductionUpgrade::unlockCost)
        .Method("MenuUpdate", &ProductionUpgrade::MenuUpdate)
        .Method("UnlockMenuUpdate", &ProductionUpgrade::UnlockMenuUpdate)
        .Method("ShowUpgradeMenu", &ProductionUpgrade::ShowUpgradeMenu)
        .Method("CloseUpgradeMenu", &ProductionUpgrade::CloseUpgradeMenu)
        .Method("PointerDown", &ProductionUpgrade::PointerDown)
        .Method("PointerUp", &ProductionUpgrade::PointerUp)
        .ExecutionOrder(10);
}

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole object that carries the element, not just the element. A Ref to a GameObject
// picks the plain overload above.
template <class Label>
void SetShown(const engine::Ref<Label>& element, bool shown) {
    if (element) element->gameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Converting a double outside the int range is undefined behaviour, so the value is limited first:
// 2,000,000,000 times 2 becomes 2,147,483,647.
int ClampToInt(double value) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

}  // namespace

// ---- lifecycle ----

void ProductionUpgrade::OnCreate() {
    // The saved level is taken as it is here; FirstFrameUpgradeMode brings it into range.
    if (!isUnlockMenu) level = save_keys::kStationLevel.For(lvKey).Read(world().prefs());
    if (!gameManager) {
        world().log().Warning(
            "ProductionUpgrade on " + gameObject().path() +
            ": no gameManager, so the wallet and the island progress are the authored ones");
        return;
    }
    // An authored wallet survives if the manager's object carries none, whereas mainProgression
    // below is replaced unconditionally.
    if (auto* wallet = gameManager->gameObject().GetComponent<MoneyManager>())
        moneyManager = wallet;
    mainProgression = gameManager->mainProgression;
}

void ProductionUpgrade::OnEnable() {
    if (!moneyManager) return;
    Listen(moneyManager->onCoinUpdate, [this](std::int64_t amount, bool isAddingMoney) {
        OnCoinAmountChanged(amount, isAddingMoney);
    });
}

void ProductionUpgrade::OnDisable() {
    // Stopping a badge routine halfway skips its own hiding step, so the badges are hidden here;
    // otherwise one could still be showing when the menu is enabled again.
    StopAllRoutines();
    if (!isUnlockMenu) {
        SetShown(bonusDoubleProfit, false);
        SetShown(bonusNewOutput, false);
    }
}

void ProductionUpgrade::OnFirstFrame() {
    if (isUnlockMenu) FirstFrameUnlockMode();
    else FirstFrameUpgradeMode();
}

void ProductionUpgrade::FirstFrameUnlockMode() {
    // Fresh means that this is the island's first product and its bought key still reads 0.
    const bool freshFirstStation =
        productionPoint && productionPoint->isFirstProduct &&
        save_keys::kStationBought.For(productionPoint->keystring).Read(world().prefs()) == 0;
    if (!freshFirstStation || !moneyManager) {
        UnlockMenuUpdate(true);
        return;
    }
    // The player is handed exactly the price of the island's first station.
    moneyManager->currentCoin = 0;
    // Adding to a zeroed balance makes the result independent of what was there: with a price of
    // 50 and 30 coins held, the wallet ends at 50, not 80.
    moneyManager->AddCoin(unlockCost);
    // Passing false still refreshes isUpgradeAvailable, so the button works; only the arrow is
    // left out.
    UnlockMenuUpdate(false);
    // Stays last, because a coin event handled during AddCoin would run UnlockMenuUpdate(true) and
    // show the arrow.
    SetShown(upgradeAvailableArrow, false);
}

void ProductionUpgrade::FirstFrameUpgradeMode() {
    maxLv = static_cast<int>(CostList.size());
    if (maxLv > 0 && (level < 1 || level > maxLv)) {
        world().log().Warning("ProductionUpgrade on " + gameObject().path() + ": saved level " +
                              std::to_string(level) + " under \"" + lvKey + "\" is outside 1.." +
                              std::to_string(maxLv) + "; shown as " +
                              std::to_string(std::clamp(level, 1, maxLv)));
        // With 25 cost entries, a saved 0 becomes 1 and a saved 30 becomes 25. The corrected value
        // is not written back to the store here.
        level = std::clamp(level, 1, maxLv);
    }
    if (level < maxLv) SetStarAndProgressionBar();
    else SetMaxStars();
    // Level 1 comes with the station and was not bought, so a station at level 7 reports 6
    // upgrades.
    if (mainProgression) mainProgression->UpgradeAdded(false, level - 1);
    // Passing true skips the star step, which belongs to a purchase and would animate the bar.
    MenuUpdate(true);
}

void ProductionUpgrade::EachFrame() {
    if (!isMenuShown) {
        // The press comes first: the UI hit test is asked only in a frame the pointer went down.
        if (tapDetectCollider && world().input().PointerDown() &&
            !DataManager::IsPointerOverUIObject(world()) &&
            engine::Tapped(world(), *tapDetectCollider))
            ShowUpgradeMenu();
        return;
    }
    // Time does not build up while the next level is unaffordable. If coins arrive while the
    // button is still held, the repeat carries on.
    if (!isButtonPressed || !isUpgradeAvailable) return;
    pressingTime += world().time().deltaTime();
    // At most one level is bought per frame, and time beyond the interval is dropped. With 0.3 s
    // and frames of 0.125 s, the third frame reaches 0.375, buys, and counting restarts from 0.
    if (pressingTime > pressInterval) {
        UpgradePressed();
        pressingTime = 0.0f;
    }
}

// ---- menu contents ----

void ProductionUpgrade::MenuUpdate(bool isIngame) {
    // Read from the list on each call, so a redraw does not depend on FirstFrameUpgradeMode having
    // run.
    maxLv = static_cast<int>(CostList.size());
    if (maxLv == 0 || SellingPriceList.empty()) {
        world().log().Warning("ProductionUpgrade on " + gameObject().path() +
                              ": CostList and SellingPriceList must not be empty");
        return;
    }
    // Level 1 reads entry 0. Each list is clamped to its own length, so level 12 with ten prices
    // reads the tenth. The empty check above is what keeps the clamp bounds valid.
    const auto at = [&](const std::vector<int>& list) {
        return list[static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(list.size())) -
                                             1)];
    };
    SetText(level_Text, "LEVEL " + std::to_string(level));
    const int priceMultiplier = productionPoint ? productionPoint->priceMultiplier : 1;
    const int price = ClampToInt(static_cast<double>(at(SellingPriceList)) * priceMultiplier);
    // This is more than display: the station's product price is set here, so skipping a redraw
    // after a level change would leave the old price in force.
    if (productionPoint) productionPoint->productPrice = price;
    const float adj = gameManager ? gameManager->upgradeAdj : 1.0f;
    // The entry for the current level is the cost of the next one. Fractions are dropped: 15 with
    // an adjustment of 0.5 costs 7.
    upgradeCost = ClampToInt(std::trunc(static_cast<float>(at(CostList)) * adj));
    SetText(price_Text, DataManager::CoinFormatting(static_cast<std::int64_t>(price)));
    if (productionPoint) SetText(duration_Text, DurationLabel(productionPoint->getProductTime));
    if (level < maxLv) ShowLevelButton();
    else ShowMaxButton();
    // Must follow the button step, which has just refreshed the flag that is now copied to the
    // arrow.
    SetUpgradeAvailable(isUpgradeAvailable);
    if (!isIngame) UpdateStarAndProgressionBar();
}

void ProductionUpgrade::ShowLevelButton() {
    SetShown(upgradeButtonCoinImage, true);
    SetShown(upgradeCost_Text, true);
    SetShown(upgradeCostMax_Text, false);
    SetText(upgradeCost_Text, DataManager::CoinFormatting(static_cast<std::int64_t>(upgradeCost)));
    // CheckIfUpgrade also stores its result in isUpgradeAvailable, and it needs upgradeCost to be
    // up to date by now.
    SetButtonSprites(CheckIfUpgrade());
}

void ProductionUpgrade::ShowMaxButton() {
    // Set to false whatever the balance. A comparison would still use the last CostList entry and
    // could offer a level that does not exist.
    isUpgradeAvailable = false;
    isMaxLv = true;
    SetShown(upgradeButtonCoinImage, false);
    SetShown(upgradeCost_Text, false);
    SetShown(upgradeCostMax_Text, true);
    SetButtonSprites(false);
}

// The affordability flag is refreshed in both cases; the argument only decides whether the arrow
// follows it.
void ProductionUpgrade::UnlockMenuUpdate(bool withArrowCheck) {
    SetText(upgradeCost_Text, DataManager::CoinFormatting(unlockCost));
    SetButtonSprites(CheckIfUpgrade());
    if (withArrowCheck) SetUpgradeAvailable(isUpgradeAvailable);
}

void ProductionUpgrade::SetButtonSprites(bool affordable) {
    if (upgradeButtonImage)
        upgradeButtonImage->sprite =
            affordable ? upgradeButton_nor_Sprite_Base : upgradeButton_NotBuyable_Sprite_Base;
    if (upgradeButtonImage_Top)
        upgradeButtonImage_Top->sprite =
            affordable ? upgradeButton_nor_Sprite_Top : upgradeButton_NotBuyable_Sprite_Top;
}

std::string ProductionUpgrade::DurationLabel(float seconds) {
    // Wholeness is judged before rounding, so 3 gives "3s" while 2.96 rounds up and gives "3.0s".
    const bool whole = std::floor(seconds) == seconds;
    // Fixed formatting rounds an exact half to even (1.25 would show "1.2s"); the label rounds it
    // away from zero. A float times ten is exact in a double, so the rounding sees the true value.
    const double shown = whole ? seconds : std::round(static_cast<double>(seconds) * 10.0) / 10.0;
    // The largest float has 39 digits before the point, so 48 characters are enough even for that.
    char text[48];
    auto* const end =
        std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, whole ? 0 : 1).ptr;
    std::string label(text, end);
    // std::to_chars ignores the locale and writes a point, which is swapped here for the player's
    // separator.
    std::replace(label.begin(), label.end(), '.', DataManager::DecimalSeparator());
    return label + "s";
}

// ---- affordability ----

std::int64_t ProductionUpgrade::CurrentCost() const {
    return isUnlockMenu ? unlockCost : upgradeCost;
}

// A missing wallet counts as an empty one, so anything with a price above zero is unaffordable.
std::int64_t ProductionUpgrade::Balance() const {
    return moneyManager ? moneyManager->currentCoin : 0;
}

bool ProductionUpgrade::CheckIfUpgrade() {
    // Holding exactly the price is enough.
    isUpgradeAvailable = Balance() >= CurrentCost();
    return isUpgradeAvailable;
}

void ProductionUpgrade::SetUpgradeAvailable(bool isAvailable) {
    isUpgradeAvailable = isAvailable;
    SetShown(upgradeAvailableArrow, isAvailable);
}

void ProductionUpgrade::OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney) {
    const std::int64_t cost = CurrentCost();
    // The amount is compared as a balance, not as a change. At a cost of 100, gaining coins up to
    // 99 does nothing and 100 redraws; spending down to 100 does nothing and 99 redraws. The
    // redraw reads Balance() again, so the wallet must already hold the new amount when it raises
    // the event.
    const bool crossed = isAddingMoney ? (!isUpgradeAvailable && amount >= cost)
                                       : (isUpgradeAvailable && amount < cost);
    if (!crossed) return;
    if (isUnlockMenu) UnlockMenuUpdate(true);
    else MenuUpdate(true);
}

// ---- opening, closing and the buy button ----

void ProductionUpgrade::ShowUpgradeMenu() {
    // The touch manager closes the menu it recorded, which may be this one closed by its own close
    // control; showing after it keeps the menu open.
    if (touchManager) touchManager->TouchEffective(TouchType::IngameUpgrade, this);
    isMenuShown = true;
    // Closing the menu does not clear a press, so one left from last time is dropped here;
    // otherwise the repeat would start buying on opening.
    isButtonPressed = false;
    SetShown(upgradeMenu, true);
    PlayButtonFeedback();
}

void ProductionUpgrade::CloseUpgradeMenu() {
    PlayButtonFeedback();
    // EachFrame returns early while this is false, so a button still held cannot go on buying.
    isMenuShown = false;
    SetShown(upgradeMenu, false);
}

void ProductionUpgrade::PointerDown() {
    PlayButtonClip("Ani_ButtonTap");
    // The tap clip has already played, so an unaffordable button still reacts. A second press
    // before the release is ignored.
    if (!isUpgradeAvailable || isButtonPressed) return;
    if (isUnlockMenu) {
        // Returns without setting isButtonPressed, since an unlock has nothing to repeat.
        UnlockPressed();
        return;
    }
    UpgradePressed();
    isButtonPressed = true;
    // The first level is bought at the press itself, so the wait for the next one starts from
    // zero.
    pressingTime = 0.0f;
}

void ProductionUpgrade::PointerUp() {
    PlayButtonClip("Ani_ButtonRelease");
    isButtonPressed = false;
}

void ProductionUpgrade::UpgradePressed() {
    // The balance is not tested here: PointerDown and EachFrame check isUpgradeAvailable before
    // calling. This line only stops at the top level.
    if (level >= static_cast<int>(CostList.size())) return;
    level += 1;
    save_keys::kStationLevel.For(lvKey).Write(world().prefs(), level);
    // Must come before MenuUpdate, which replaces upgradeCost with the following price. With 40
    // due now and 60 for the next level, redrawing first would take 60.
    if (moneyManager) moneyManager->ReduceCoin(upgradeCost);
    // Passing false runs the star step, so milestones are rewarded on a purchase and not on a
    // redraw caused by coins.
    MenuUpdate(false);
    if (SoundManager::instance) {
        SoundManager::instance->PlayUpgradeSound();
        SoundManager::instance->PlayVibration_Light();
    }
    if (mainProgression) mainProgression->UpgradeAdded(true, 1);
    // Raised last, so listeners are told of a level that is already saved, paid for and reported
    // to the island progress.
    if (onUpgrade.subscriberCount() > 0) onUpgrade.Raise(level);
}

void ProductionUpgrade::UnlockPressed() {
    if (Balance() < unlockCost) return;
    if (SoundManager::instance) {
        SoundManager::instance->PlayUpgradeSound();
        SoundManager::instance->PlayVibration_Light();
    }
    if (moneyManager) moneyManager->ReduceCoin(unlockCost);
    isUpgradeAvailable = false;
    SetUpgradeAvailable(false);
    CloseUpgradeMenu();
    // This method writes no save key itself. The station is told last, after the coins are taken
    // and the menu is closed.
    if (productionPoint) productionPoint->SetUnlocked();
}

void ProductionUpgrade::PlayButtonClip(const char* clip) {
    if (buttonAni) buttonAni->Play(clip);
}

void ProductionUpgrade::PlayButtonFeedback() {
    if (!SoundManager::instance) return;
    SoundManager::instance->PlaybuttonSound();
    SoundManager::instance->PlayVibration_Light();
}

// ---- stars and badges ----

void ProductionUpgrade::LightStar(const Star& star) {
    if (star.starImage) star.starImage->sprite = LightedStarSprite;
}

void ProductionUpgrade::SetStarAndProgressionBar() {
    bool ahead = false;
    for (const Star& star : stars) {
        // Relies on stars being sorted by targetLevel. With targets 10, 25 and 50 at level 25, the
        // first two are lit and the third becomes currentStar.
        if (level < star.targetLevel) {
            currentStar = star;
            ahead = true;
            break;
        }
        LightStar(star);
    }
    // At the top level it is normal that no star lies ahead. currentStar then keeps its previous
    // value, and the bar below is set up from that.
    if (!ahead && level < maxLv)
        world().log().Warning("ProductionUpgrade on " + gameObject().path() +
                              ": no star lies beyond level " + std::to_string(level) +
                              "; the last star must reach the top level");
    if (progressBar) progressBar->BarSetup(currentStar.startLevel, currentStar.targetLevel, level);
}

void ProductionUpgrade::SetMaxStars() {
    for (const Star& star : stars) LightStar(star);
    if (progressBar) progressBar->SetMaxFilled();
}

void ProductionUpgrade::UpdateStarAndProgressionBar() {
    // Equality is enough because a purchase raises the level by exactly one and so cannot jump
    // over a target.
    if (level != currentStar.targetLevel) {
        if (progressBar) progressBar->ShowProgression(level, kStarBarSeconds);
        return;
    }
    const Star reached = currentStar;
    if (reached.isExtraPP && productionPoint) productionPoint->UnlockNewOutputPoint();
    ShowBadges(reached);
    // Moves currentStar on to the next milestone, so the rewards for the reached one are given
    // from the copy before this.
    SetStarAndProgressionBar();
    // The gem starts from the buy button's position on screen, so it is paid only when both the
    // wallet and that image are set.
    if (moneyManager && upgradeButtonImage_Top) {
        const auto* rect =
            upgradeButtonImage_Top->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec2 from = rect ? rect->screenPosition() : glm::vec2(0.0f);
        moneyManager->AddGemFromUI(glm::vec3(from, 0.0f), 1);
    }
}

void ProductionUpgrade::ShowBadges(const Star& reached) {
    if (reached.isDoublePrice && reached.isExtraPP) {
        // Two badges need two heights, and the second starts later: it shows from 0.2 s to 2.7 s,
        // the first from 0 to 2.5 s. A single badge uses the first height.
        StartRoutine(BonusPopUp(bonusDoubleProfit, bonusPosY_1, 0.0f));
        StartRoutine(BonusPopUp(bonusNewOutput, bonusPosY_2, kSecondBadgeDelay));
    } else if (reached.isDoublePrice) {
        StartRoutine(BonusPopUp(bonusDoubleProfit, bonusPosY_1, 0.0f));
    } else if (reached.isExtraPP) {
        StartRoutine(BonusPopUp(bonusNewOutput, bonusPosY_1, 0.0f));
    }
}

// The reference is taken by value so that the routine keeps its own copy while it is suspended.
engine::Routine ProductionUpgrade::BonusPopUp(engine::Ref<engine::GameObject> popup, float posY,
                                              float delay) {
    if (delay > 0.0f) co_await engine::Seconds{delay};
    if (!popup) co_return;
    if (auto* rect = popup->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {0.0f, posY};
    popup->SetActive(true);
    co_await engine::Seconds{kBadgeSeconds};
    // Tested again because the object may have been destroyed during the wait.
    if (popup) popup->SetActive(false);
}
