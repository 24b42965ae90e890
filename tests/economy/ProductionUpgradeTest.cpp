// Tests of a station's menu: the first station's price, unlock arrows, level costs, held buys.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/MainProgression.h"
#include "economy/MoneyManager.h"
#include "economy/ProductionUpgrade.h"
#include "economy/ProgressBarControl.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Screen.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kAssets = ISLAND_FIXTURE_DIR "/economy/upgrade";

// Pointer events for the next frame only.
class PointerFeed : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    // Hands over the queued events and leaves the queue empty, so an event is delivered once. A
    // button therefore stays held over later frames until a test queues its release.
    std::vector<engine::InputEvent> Poll(double) override { return std::exchange(next, {}); }
};

using Values = engine::PrefsStore::Values;

// One coconut station as a level scene authors it (tests/fixtures/economy/upgrade): its unlock
// menu (price 100) and its upgrade menu (costs 10 25 40 55 70 85, prices 5 6 8 16 18 20, a star at
// level 3 with both flags and one at 6 with an extra slot), three slots, the wallet without HUD,
// the island progress (total 100) and the touch manager.
class ProductionUpgradeTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings(kAssets)};
    PointerFeed pointer;

    // Builds the scene over `saved` (its create wave runs), sets the cost factor, and steps the
    // first frame.
    void Start(Values saved, float upgradeAdj = 1.0f) {
        // The prefs and the input source are set before the scene is built, so the create hooks
        // already find the saved values.
        world.SetPrefs(std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved)));
        world.SetInputSource(&pointer);
        std::ifstream file(std::string(kAssets) + "/UpgradeScene.json");
        std::stringstream text;
        text << file.rdbuf();
        const engine::SceneReadResult read =
            engine::ReadSceneText(kAssets, text.str(), "UpgradeScene.json");
        // A damaged fixture stops the test here with its first problem, instead of failing later
        // on a half-built scene.
        if (!read.problems.empty())
            throw std::runtime_error("UpgradeScene.json: " + read.problems.front());
        engine::BuildScene(world, *read.data);
        // The factor is set after the create wave, when GameManager exists, and before the first
        // frame, so the costs that the menu shows after that frame already include it.
        Find("/GameManager").GetComponent<GameManager>()->upgradeAdj = upgradeAdj;
        Frame();
    }
    // A bought station at `level` whose first slot is open and ready, holding `coins`.
    void StartBought(int level, std::int64_t coins, float upgradeAdj = 1.0f) {
        // The coins are saved as text, the other values as integers. Only the first slot has a
        // saved state, so slots 2 and 3 start locked whatever `level` is.
        Start({{"pp_coconut", 1},
               {"gpp_coconut_1", 2},
               {"lv_coconut", level},
               {"currentCoin", std::to_string(coins)}},
              upgradeAdj);
    }

    void Frame() { world.Step(world.time().fixedStep()); }
    void Seconds(double seconds) { world.Advance(seconds); }

    // Takes the position from the laid-out button, so the pointer events hit it wherever the
    // fixture places the menu. It does not check that the menu is shown.
    glm::vec2 ButtonAt(const std::string& menu) {
        return Find("/Canvas/" + menu + "/Buy")
            .GetComponent<engine::RectTransform>()
            ->screenPosition();
    }
    // Sends no release, so the button counts as held in the frames that follow until ReleaseBuy is
    // called.
    void PressBuy(const std::string& menu) {
        pointer.next = {engine::InputEvent::Press(ButtonAt(menu))};
        Frame();
    }
    void ReleaseBuy(const std::string& menu) {
        pointer.next = {engine::InputEvent::Release(ButtonAt(menu))};
        Frame();
    }
    // Press and release arrive in the same frame, which leaves no held time for a repeated buy.
    void TapBuy(const std::string& menu) {
        pointer.next = {engine::InputEvent::Press(ButtonAt(menu)),
                        engine::InputEvent::Release(ButtonAt(menu))};
        Frame();
    }
    // A tap in the middle of the screen, where the camera sees the station.
    void TapStation() {
        const engine::Screen& screen = world.Service<engine::Screen>();
        const glm::vec2 centre(screen.width() * 0.5f, screen.height() * 0.5f);
        pointer.next = {engine::InputEvent::Press(centre), engine::InputEvent::Release(centre)};
        Frame();
    }

    // Throws with the path when the object is missing, so a wrong path fails the test with a
    // readable message instead of a null dereference.
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = world.Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    bool Shown(const std::string& path) { return Find(path).activeSelf(); }
    std::string Label(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    std::string SpriteOf(const std::string& path) {
        return Find(path).GetComponent<engine::Image>()->sprite.name();
    }
    float FillOf(const std::string& path) {
        return Find(path).GetComponent<engine::Image>()->fillAmount;
    }

    ProductionUpgrade& unlockMenu() {
        return *Find("/Coconut/UnlockMenu").GetComponent<ProductionUpgrade>();
    }
    ProductionUpgrade& upgrade() {
        return *Find("/Coconut/Upgrade").GetComponent<ProductionUpgrade>();
    }
    ProductionPoint& station() { return *Find("/Coconut").GetComponent<ProductionPoint>(); }
    GetProductPoint& slot(int n) {
        return *Find("/Coconut/Slot" + std::to_string(n)).GetComponent<GetProductPoint>();
    }
    MoneyManager& wallet() { return *Find("/GameManager").GetComponent<MoneyManager>(); }
    MainProgression& progress() { return *Find("/Progress").GetComponent<MainProgression>(); }
    // The default of -1 tells a key that was never saved from one saved as 0.
    int Saved(const std::string& key) { return world.prefs().GetInt(key, -1); }
};

TEST_F(ProductionUpgradeTest, FreshIslandHandsExactlyTheFirstStationsPriceAndSellsIt) {
    // The saved 12345 coins must not survive: while the first station is unbought, the balance is
    // set to its price of 100.
    Start({{"currentCoin", std::string("12345")}});

    EXPECT_TRUE(unlockMenu().enabled());
    EXPECT_FALSE(upgrade().enabled());
    EXPECT_EQ(wallet().currentCoin, 100);
    EXPECT_EQ(Label("/Canvas/UnlockMenu/Cost"), "100");
    EXPECT_EQ(SpriteOf("/Canvas/UnlockMenu/Buy"), "buy_base");
    EXPECT_EQ(SpriteOf("/Canvas/UnlockMenu/Buy/Top"), "buy_top");
    EXPECT_FALSE(Shown("/Coconut/UnlockArrow"));

    TapStation();
    ASSERT_TRUE(Shown("/Canvas/UnlockMenu"));
    TapBuy("UnlockMenu");

    EXPECT_EQ(wallet().currentCoin, 0);
    EXPECT_EQ(Saved("pp_coconut"), 1);
    EXPECT_FALSE(Shown("/Canvas/UnlockMenu"));
    EXPECT_TRUE(slot(1).isUnlocked);
    EXPECT_FALSE(slot(2).isUnlocked);
    EXPECT_FALSE(unlockMenu().enabled());
    ASSERT_TRUE(upgrade().enabled());

    // Buying enables the upgrade menu within the frame of the tap, but its level, price and labels
    // are checked only after it has had a frame of its own.
    Frame();  // the upgrade menu's first frame
    EXPECT_EQ(upgrade().level, 1);
    EXPECT_EQ(station().productPrice, 5);
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Level"), "LEVEL 1");
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Duration"), "2.5s");
    // The purchase itself gives level 1 and does not count as an upgrade, so the island's progress
    // stays at 0.
    EXPECT_EQ(progress().currentUpgradesCount, 0);
    EXPECT_EQ(wallet().onCoinUpdate.subscriberCount(), 1u);  // the unlock menu let go
}

TEST_F(ProductionUpgradeTest, FirstFailedFetchShowsTheUnlockArrowOnce) {
    Start({});
    ASSERT_FALSE(Shown("/Coconut/UnlockArrow"));
    station().CheckFirstUnlock();
    EXPECT_TRUE(Shown("/Coconut/UnlockArrow"));

    // Hidden by hand, so that a second showing would be noticed by the check below.
    Find("/Coconut/UnlockArrow").SetActive(false);
    station().CheckFirstUnlock();
    EXPECT_FALSE(Shown("/Coconut/UnlockArrow"));
}

TEST_F(ProductionUpgradeTest, BoughtStationOnASecondVisitKeepsItsBalance) {
    // The same balance as on the fresh island, but with the station bought it is left alone. It
    // covers the first cost of 10, hence the upgrade arrow.
    StartBought(1, 12345);
    EXPECT_EQ(wallet().currentCoin, 12345);
    EXPECT_FALSE(unlockMenu().enabled());
    EXPECT_TRUE(Shown("/Coconut/UpgradeArrow"));
}

struct CostCase {
    float upgradeAdj;
    int level;
    int cost;
};

class ProductionUpgradeCostTest : public ProductionUpgradeTest,
                                  public testing::WithParamInterface<CostCase> {};

TEST_P(ProductionUpgradeCostTest, LevelCostIsTheTableEntryTimesTheFactorTruncated) {
    // The cost at level n is table entry n, counted from 1, times the factor, with the fraction
    // dropped: 25 * 1.5 = 37.5 gives 37 at level 2, and 10 * 0.99 = 9.9 gives 9 at level 1.
    // Rounding to nearest would give 38 and 10.
    const CostCase& c = GetParam();
    StartBought(c.level, 0, c.upgradeAdj);
    EXPECT_EQ(upgrade().upgradeCost, c.cost);
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Cost"), std::to_string(c.cost));
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Level"), "LEVEL " + std::to_string(c.level));
}

INSTANTIATE_TEST_SUITE_P(Costs, ProductionUpgradeCostTest,
                         testing::Values(CostCase{1.0f, 1, 10}, CostCase{1.5f, 2, 37},
                                         CostCase{0.99f, 1, 9}, CostCase{1.5f, 5, 105}));

TEST_F(ProductionUpgradeTest, TopLevelShowsTheMaxTextAndIsNeverAffordable) {
    // 70 is exactly the cost at level 5, so one tap reaches the top level and leaves no coins.
    StartBought(5, 70);
    TapStation();
    TapBuy("UpgradeMenu");

    EXPECT_EQ(upgrade().level, 6);
    EXPECT_TRUE(upgrade().isMaxLv);
    EXPECT_FALSE(upgrade().isUpgradeAvailable);
    EXPECT_TRUE(Shown("/Canvas/UpgradeMenu/Max"));
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/Cost"));
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/Coin"));
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Buy"), "grey_base");

    // Plenty of coins must not bring the arrow back or buy a seventh level. The table's last cost,
    // 85, belongs to level 6 and is never charged.
    wallet().AddCoin(1000000);
    TapBuy("UpgradeMenu");
    EXPECT_EQ(upgrade().level, 6);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    EXPECT_EQ(Saved("lv_coconut"), 6);
}

TEST_F(ProductionUpgradeTest, HoldingTheButtonBuysLevelAfterLevelWhileCoinsLast) {
    // Exactly the costs at levels 1, 2 and 3, so the coins run out on reaching level 4.
    StartBought(1, 10 + 25 + 40);
    std::vector<double> boughtAt;
    std::vector<int> levels;
    // Records each level reached with its game time, so the test can check both the order of the
    // buys and the pause between them.
    const engine::Subscription recording = upgrade().onUpgrade.Subscribe([&](int level) {
        levels.push_back(level);
        boughtAt.push_back(world.time().time());
    });
    TapStation();

    PressBuy("UpgradeMenu");
    // The three buys need about 0.6 s, so two seconds leave time for more; it is the empty balance
    // that stops them.
    Seconds(2.0);
    ASSERT_EQ(levels, (std::vector<int>{2, 3, 4}));
    // Buys land on frame boundaries, so the gap of 0.3 s may be off by up to one fixed step.
    EXPECT_NEAR(boughtAt[1] - boughtAt[0], 0.3, world.time().fixedStep() + 1e-6);
    EXPECT_NEAR(boughtAt[2] - boughtAt[1], 0.3, world.time().fixedStep() + 1e-6);
    EXPECT_EQ(wallet().currentCoin, 0);
    EXPECT_EQ(Saved("lv_coconut"), 4);
    EXPECT_EQ(progress().currentUpgradesCount, 3);
    EXPECT_EQ(station().productPrice, 16);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    EXPECT_EQ(Find("/Canvas/UpgradeMenu/Buy").GetComponent<engine::ClipPlayer>()->lastPlayed(),
              "Ani_ButtonTap");

    ReleaseBuy("UpgradeMenu");
    EXPECT_FALSE(upgrade().isButtonPressed);
    EXPECT_EQ(Find("/Canvas/UpgradeMenu/Buy").GetComponent<engine::ClipPlayer>()->lastPlayed(),
              "Ani_ButtonRelease");
    // Enough for the costs at levels 4 and 5, so a hold that outlived the release would buy within
    // the next second.
    wallet().AddCoin(55 + 70);
    Seconds(1.0);
    EXPECT_EQ(upgrade().level, 4);  // released: coins alone buy nothing
}

TEST_F(ProductionUpgradeTest, StarWithBothFlagsShowsTwoBadgesOpensASlotAndPaysAGem) {
    // One level below the first star, with exactly the 25 coins that the step costs.
    StartBought(2, 25);
    const int gems = wallet().currentGem;
    TapStation();
    TapBuy("UpgradeMenu");

    EXPECT_EQ(upgrade().level, 3);
    EXPECT_TRUE(slot(2).isUnlocked);
    // A slot opened by a star is saved as 1, whereas StartBought saves 2 for a slot that is also
    // ready.
    EXPECT_EQ(Saved("gpp_coconut_2"), 1);
    EXPECT_FALSE(slot(3).isUnlocked);
    EXPECT_EQ(wallet().currentGem, gems + 1);
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Star1"), "star_lit");
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Star2"), "star_dim");
    // The next star becomes the target and the bar starts over: (3 - 3) / (6 - 3) = 0.
    EXPECT_EQ(upgrade().currentStar.targetLevel, 6);
    EXPECT_FLOAT_EQ(FillOf("/Canvas/UpgradeMenu/Bar/Top"), 0.0f);

    EXPECT_TRUE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));
    EXPECT_EQ(Find("/Canvas/UpgradeMenu/DoubleProfit")
                  .GetComponent<engine::RectTransform>()
                  ->anchoredPosition,
              glm::vec2(0, 642));
    // The second badge follows the first after a short delay, within 0.2 s, so for a while both
    // are visible at different heights.
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/NewOutput"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("/Canvas/UpgradeMenu/NewOutput"));
    EXPECT_EQ(Find("/Canvas/UpgradeMenu/NewOutput")
                  .GetComponent<engine::RectTransform>()
                  ->anchoredPosition,
              glm::vec2(0, 784));
    // By now 2.8 s have passed since the buy. The second badge appeared at 0.2 s at the latest, so
    // it is due to vanish by 2.7 s.
    Seconds(2.6);  // each badge shows for 2.5 s
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/NewOutput"));
}

TEST_F(ProductionUpgradeTest, DisablingWhileABadgeShowsHidesItForGood) {
    StartBought(2, 25);
    TapStation();
    TapBuy("UpgradeMenu");
    ASSERT_TRUE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));

    // Disabled while the first badge shows and the second is still waiting. The first must go at
    // once, and the waiting one must not appear later.
    upgrade().SetEnabled(false);
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));
    // Longer than the delay and the 2.5 s display together, so a badge sequence still running
    // would have to show itself or end in this time.
    Seconds(3.0);
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/NewOutput"));
}

struct RebuildCase {
    int level;
    float fill;
    std::string star1, star2;
};

class ProductionUpgradeRebuildTest : public ProductionUpgradeTest,
                                     public testing::WithParamInterface<RebuildCase> {};

TEST_P(ProductionUpgradeRebuildTest, ProgressIsRebuiltFromTheSavedLevelWithoutAnimationOrReward) {
    const RebuildCase& c = GetParam();
    StartBought(c.level, 0);
    const ProgressBarControl& bar =
        *Find("/Canvas/UpgradeMenu/Bar").GetComponent<ProgressBarControl>();
    // The fill is the share of the way between two stars: level 4 gives (4 - 3) / (6 - 3) = 1/3.
    // No running coroutine means that the bar was set directly.
    EXPECT_FLOAT_EQ(FillOf("/Canvas/UpgradeMenu/Bar/Top"), c.fill);
    EXPECT_FALSE(static_cast<bool>(bar.barProgressCoro));
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Star1"), c.star1);
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Star2"), c.star2);
    // Level 1 comes with the station, so a saved level n counts as n - 1 upgrades. Without this
    // the island's progress would be lost on reload.
    EXPECT_EQ(progress().currentUpgradesCount, c.level - 1);
    EXPECT_EQ(wallet().currentGem, 0);
    // Slots are restored from their own keys, not from the level, so even levels past the star
    // leave slot 2 locked here.
    EXPECT_FALSE(slot(2).isUnlocked);
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu/DoubleProfit"));
}

// Level 3 sits on the first star (lit at once, paid nothing), 4 is a third of the way to the
// next, 6 is the top.
INSTANTIATE_TEST_SUITE_P(SavedLevels, ProductionUpgradeRebuildTest,
                         testing::Values(RebuildCase{1, 0.0f, "star_dim", "star_dim"},
                                         RebuildCase{3, 0.0f, "star_lit", "star_dim"},
                                         RebuildCase{4, 1.0f / 3.0f, "star_lit", "star_dim"},
                                         RebuildCase{6, 1.0f, "star_lit", "star_lit"}));

TEST_F(ProductionUpgradeTest, ArrowFollowsAffordabilityOnlyWhenTheBalanceCrossesTheCost) {
    StartBought(1, 0);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    wallet().AddCoin(9);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    wallet().AddCoin(1);
    EXPECT_TRUE(Shown("/Coconut/UpgradeArrow"));
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Buy"), "buy_base");

    // A marker text: any refresh of the menu would overwrite it, so it shows whether one took
    // place.
    Find("/Canvas/UpgradeMenu/Level").GetComponent<engine::Text>()->text = "untouched";
    wallet().AddCoin(5);     // still affordable: no refresh
    wallet().ReduceCoin(5);  // still affordable
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Level"), "untouched");
    // The balance goes from 10 to 9 and crosses the cost, so the menu refreshes and the marker
    // gives way to the real label.
    wallet().ReduceCoin(1);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    EXPECT_EQ(SpriteOf("/Canvas/UpgradeMenu/Buy/Top"), "grey_top");
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Level"), "LEVEL 1");

    upgrade().SetEnabled(false);
    EXPECT_EQ(wallet().onCoinUpdate.subscriberCount(), 0u);
    // While disabled the menu misses the rise from 9 to 109.
    wallet().AddCoin(100);
    EXPECT_FALSE(Shown("/Coconut/UpgradeArrow"));
    upgrade().SetEnabled(true);
    // 109 - 95 = 14 and then 19 both cover the cost of 10. The arrow must return although the
    // crossing itself happened while the menu was not listening.
    wallet().ReduceCoin(95);
    wallet().AddCoin(5);
    EXPECT_TRUE(Shown("/Coconut/UpgradeArrow"));
}

TEST_F(ProductionUpgradeTest, MenuOpensOnlyByTappingTheStationAndReopensAfterItsOwnClose) {
    StartBought(1, 0);
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu"));
    TapBuy("UpgradeMenu");  // a tap elsewhere on screen
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu"));

    TapStation();
    EXPECT_TRUE(Shown("/Canvas/UpgradeMenu"));
    // Closing from the menu's own side must also leave it ready to open again, which the next tap
    // on the station checks.
    upgrade().CloseUpgradeMenu();
    EXPECT_FALSE(Shown("/Canvas/UpgradeMenu"));
    TapStation();
    EXPECT_TRUE(Shown("/Canvas/UpgradeMenu"));
    EXPECT_TRUE(upgrade().isMenuShown);
}

TEST_F(ProductionUpgradeTest, MultipliersRecomputeThePriceAndTheDurationLabel) {
    StartBought(2, 0);
    // The table price at level 2 is 6, so tripled it is 18.
    station().MultipleProductPrice(3);
    EXPECT_EQ(station().productPrice, 18);
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Price"), "18");
    station().MultipleProductSpeed(5);
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Duration"), "0.5s");
    // Speed factors build on each other: 2.5 s / 5 = 0.5 s, and 0.5 s / 5 = 0.1 s.
    station().MultipleProductSpeed(5);
    EXPECT_EQ(Label("/Canvas/UpgradeMenu/Duration"), "0.1s");
}

TEST(ProductionUpgradeDurationLabel, OneDecimalWithAnExactHalfRoundedAwayFromZero) {
    struct Case {
        float seconds;
        char separator;
        const char* expected;
    };
    // Whole seconds lose their decimal only when the value itself is whole: 3.0 gives "3s", but
    // 2.96, which rounds up to the same number, keeps it as "3.0s".
    const Case cases[] = {
        {4.0f, '.', "4s"},
        {3.0f, '.', "3s"},
        {2.5f, '.', "2.5s"},
        {1.5f, '.', "1.5s"},
        // 1.25 and 2.25 are exact in binary: true halves.
        {1.25f, '.', "1.3s"},
        {2.25f, '.', "2.3s"},
        {0.75f, '.', "0.8s"},
        // The float nearest 0.05 lies a little above it.
        {0.05f, '.', "0.1s"},
        // The float just below 2.25 is under the half, however many digits it would print with.
        {std::nextafter(2.25f, 0.0f), '.', "2.2s"},
        {2.96f, '.', "3.0s"},
        {1.25f, ',', "1,3s"},
        {0.05f, ',', "0,1s"},
        {3.0f, ',', "3s"},
    };
    // The separator is shared static state, so it is put back after the loop. The loop uses EXPECT
    // rather than ASSERT, so a failed case does not skip that step.
    const char saved = DataManager::DecimalSeparator();
    for (const Case& c : cases) {
        DataManager::SetDecimalSeparator(c.separator);
        EXPECT_EQ(ProductionUpgrade::DurationLabel(c.seconds), c.expected)
            << c.seconds << " with separator '" << c.separator << "'";
    }
    DataManager::SetDecimalSeparator(saved);
}

}  // namespace
