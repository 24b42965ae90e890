// A station's pop-up menu: unlocking the station, or buying its levels and milestone stars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/MoneyManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/TypeDesc.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GameManager;
class MainProgression;
class ProductionPoint;
class ProgressBarControl;
class TouchManager;

// The pop-up menu of one production station, in one of two modes sharing one design:
// - unlock mode (`isUnlockMenu`): sells the locked station for `unlockCost` coins;
// - upgrade mode: sells station levels one at a time; the level picks the unit price and the cost
//   of the next level from the authored tables, and milestone stars open an extra pick-up slot,
//   show bonus badges and pay one gem each.
//
// Contract:
// - Nothing is bought without the coins for it: the buy button needs `isUpgradeAvailable`, which
//   every coin change that can cross the price keeps current, and the unlock checks the balance
//   again. The arrow is shown exactly while the next purchase is affordable.
// - On a fresh island the first-product station's unlock menu sets the balance to exactly its
//   unlock cost (on every scene start until that station is bought).
// - The level is saved under `lvKey` at each purchase; price, cost, stars and bar are rebuilt from
//   it without animation on every scene start, and the levels already bought (level - 1) are
//   reported to the island progress once.
// - Holding the buy button buys one level at the press and one more every `pressInterval` seconds
//   of scaled time (strictly more than), until the next level is unaffordable or the last is
//   reached. Releasing stops it.
// - At most one station menu is open: opening one goes through the TouchManager, which closes the
//   menu it recorded before, this one's included, before the menu is shown.
// - Disabling stops running badges and hides them, and drops the wallet subscription.
// Authoring: `CostList` holds one entry per level (its length is the top level), `SellingPriceList`
// is at least as long, and `stars` is non-empty, sorted by `targetLevel`, the last at or above the
// top level.
class ProductionUpgrade : public engine::Behaviour {
    ENGINE_CLASS(ProductionUpgrade);

public:
    // A milestone on the level range; copied, never shared.
    struct Star {
        int startLevel = 0;
        int targetLevel = 0;
        engine::Ref<engine::Image> starImage;
        bool isAchieved = false;  // authored; not consulted
        bool isExtraPP = false;
        bool isDoublePrice =
            false;  // shows the badge only; doubled prices live in SellingPriceList

        static void Reflect(engine::StructReflector<Star>& r);
    };

    // The station's new level after each level bought.
    using OnUpgrade = engine::Event<int>;

    static constexpr float kBadgeSeconds = 2.5f;
    static constexpr float kSecondBadgeDelay = 0.2f;
    static constexpr float kStarBarSeconds = 0.2f;

    engine::Ref<ProductionPoint> productionPoint;
    engine::Ref<engine::GameObject> upgradeAvailableArrow;
    engine::Ref<engine::BoxCollider> tapDetectCollider;
    engine::Ref<engine::GameObject> upgradeMenu;
    engine::Ref<GameManager> gameManager;
    engine::Ref<MoneyManager> moneyManager;
    engine::Ref<TouchManager> touchManager;
    engine::Ref<MainProgression> mainProgression;
    std::string lvKey;
    bool isUpgradeAvailable = false;
    bool isMaxLv = false;
    bool isMenuShown = false;
    bool isButtonPressed = false;
    float pressingTime = 0.0f;
    float pressInterval = 0.3f;
    int level = 1;
    int upgradeCost = 0;
    std::vector<int> CostList;
    std::vector<int> SellingPriceList;
    int maxLv = 0;
    engine::Ref<engine::Text> level_Text;
    engine::Ref<engine::Text> price_Text;
    engine::Ref<engine::Text> duration_Text;
    engine::Ref<engine::Text> upgradeCost_Text;
    engine::Ref<engine::Image> upgradeButtonImage;
    engine::Ref<engine::Image> upgradeButtonImage_Top;
    engine::Ref<engine::Text> upgradeCostMax_Text;
    engine::Ref<engine::Image> upgradeButtonCoinImage;
    engine::SpriteRef upgradeButton_nor_Sprite_Top;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Top;
    engine::SpriteRef upgradeButton_nor_Sprite_Base;
    engine::SpriteRef upgradeButton_NotBuyable_Sprite_Base;
    engine::Ref<engine::ClipPlayer> buttonAni;
    engine::Ref<engine::GameObject> bonusDoubleProfit;
    engine::Ref<engine::GameObject> bonusNewOutput;
    float bonusPosY_1 = 642.0f;
    float bonusPosY_2 = 784.0f;
    std::vector<Star> stars;
    Star currentStar;
    engine::SpriteRef LightedStarSprite;
    engine::Ref<ProgressBarControl> progressBar;
    bool isUnlockMenu = false;
    std::int64_t unlockCost = 0;
    OnUpgrade onUpgrade;

    void MenuUpdate(bool isIngame);
    void UnlockMenuUpdate(bool withArrowCheck);
    void ShowUpgradeMenu();
    void CloseUpgradeMenu();
    void PointerDown();
    void PointerUp();
    void UpgradePressed();
    void UnlockPressed();
    bool CheckIfUpgrade();
    void SetUpgradeAvailable(bool isAvailable);
    void OnCoinAmountChanged(std::int64_t amount, bool isAddingMoney);

    // "2.5s" for 2.5 seconds, "3s" for 3, "1.3s" for 1.25: one decimal, an exact half rounded away
    // from zero, in the player's decimal separator.
    static std::string DurationLabel(float seconds);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void EachFrame() override;
    void OnDisable() override;

    void FirstFrameUnlockMode();
    void FirstFrameUpgradeMode();
    void ShowLevelButton();
    void ShowMaxButton();
    void SetButtonSprites(bool affordable);
    std::int64_t CurrentCost() const;
    std::int64_t Balance() const;

    void SetStarAndProgressionBar();
    void SetMaxStars();
    void UpdateStarAndProgressionBar();
    void ShowBadges(const Star& reached);
    void LightStar(const Star& star);
    engine::Routine BonusPopUp(engine::Ref<engine::GameObject> popup, float posY, float delay);

    void PlayButtonClip(const char* clip);
    static void PlayButtonFeedback();
};
