// Tests of the next-island purchase: when it opens, what buying pays and loads, the last island.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/MainProgression.h"
#include "economy/MoneyManager.h"
#include "economy/NextLevelPanel.h"
#include "economy/ProductionUpgrade.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace {

using Values = engine::PrefsStore::Values;

// A launch of the small build Bootstrap, Isle1 (runs the next-island tutorial), Isle2 (the last
// island): the bootstrap scene sends the player to the saved level, whose first frame then runs.
struct IslandRun {
    engine::World world{testing_support::TestSettings(ISLAND_FIXTURE_DIR "/economy/island")};
    engine::MemoryPrefsStore* store = nullptr;

    // The store goes in before Bootstrap loads, because the saved buildLvIndex decides which level
    // that scene opens. `store` is only borrowed: the world owns the object from SetPrefs on.
    explicit IslandRun(Values saved) {
        auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved));
        store = owned.get();
        world.SetPrefs(std::move(owned));
        EXPECT_TRUE(world.scenes().LoadNow("Bootstrap").empty());
        // Bootstrap has build index 0, so an index above 0 means a level is active. The extra
        // frame afterwards lets the level's first-frame set-up run before a test looks at it.
        EXPECT_TRUE(testing_support::RunUntil(
            world, [&] { return world.scenes().activeSceneBuildIndex() > 0; }, 5));
        Frame();
    }
    // Runs at the end of each test that builds an IslandRun, so a hook that faulted during the run
    // fails the test even when its other checks pass.
    ~IslandRun() { EXPECT_TRUE(world.faults().empty()) << "no hook may fault"; }

    void Frame() { world.Step(world.time().fixedStep()); }
    NextLevelPanel& panel() { return *world.Find("/Progress")->GetComponent<NextLevelPanel>(); }
    MainProgression& progress() {
        return *world.Find("/Progress")->GetComponent<MainProgression>();
    }
    MoneyManager& wallet() { return *world.Find("/GameManager")->GetComponent<MoneyManager>(); }
    engine::GameObject& object(const char* path) { return *world.Find(path); }

    void CompleteIsland() { progress().UpgradeAdded(false, progress().totalUpgradesCount); }
    // Two taps: the first opens the panel, the second presses its purchase button. It checks
    // nothing itself, so the caller needs a complete island and enough coins beforehand.
    void Buy() {
        panel().PointerDown();
        panel().PointerUp();
        panel().PointerDownPurchase();
        panel().PointerUpPurchase();
    }
};

TEST(NextLevelPanelTest, ThePurchaseOpensOnlyOnceTheIslandIsCompleteAndThePriceIsHeld) {
    IslandRun run(Values{
        {"buildLvIndex", 1}, {"nextlevelTutorial", 1}, {"currentCoin", std::string("5000")}});
    NextLevelPanel& panel = run.panel();
    EXPECT_EQ(panel.upgradePriceText->text, "1k");
    EXPECT_FALSE(panel.isUpgradeAvailable) << "coins alone do not open it";
    // 5000 - 4001 leaves 999, one coin under the price shown as 1k.
    run.wallet().ReduceCoin(4001);

    // Completion is now met and only the price is missing, which the HUD shows by the hint and the
    // silhouette, with the arrow still off.
    run.CompleteIsland();
    EXPECT_TRUE(panel.isAllUpgraded);
    EXPECT_FALSE(panel.isUpgradeAvailable);
    EXPECT_FALSE(run.object("/HUD/NextLvButton/Arrow").activeSelf());
    EXPECT_TRUE(run.object("/HUD/NextLevelPanel/Hint").activeSelf());
    EXPECT_EQ(panel.nextIslandImage->materialOverride, "Silhouette");

    run.wallet().AddCoin(1);
    EXPECT_TRUE(panel.isUpgradeAvailable) << "exactly the price is enough";
    EXPECT_TRUE(run.object("/HUD/NextLvButton/Arrow").activeSelf());
    EXPECT_FALSE(run.object("/HUD/NextLevelPanel/Hint").activeSelf());
    EXPECT_FALSE(panel.nextIslandImage->hasMaterialOverride());

    run.wallet().ReduceCoin(1);
    EXPECT_FALSE(panel.isUpgradeAvailable);
    EXPECT_FALSE(run.object("/HUD/NextLvButton/Arrow").activeSelf());

    // Counted before the toggle, so a subscription left behind by disabling would show up as one
    // more listener.
    const std::size_t listeners = run.wallet().onCoinUpdate.subscriberCount();
    panel.SetEnabled(false);
    panel.SetEnabled(true);
    EXPECT_EQ(run.wallet().onCoinUpdate.subscriberCount(), listeners)
        << "enabled again, it listens once";
    // An equal count does not prove that the listener works; the step from 999 to 1000 does.
    run.wallet().AddCoin(1);
    EXPECT_TRUE(panel.isUpgradeAvailable) << "a panel enabled again hears the wallet again";
}

TEST(NextLevelPanelTest, BuyingEmptiesTheBalancePaysGemsAndLoadsTheNextIsland) {
    IslandRun run(Values{{"buildLvIndex", 1},
                         {"nextlevelTutorial", 1},
                         {"currentCoin", std::string("5000")},
                         {"currentGem", 2},
                         {"station.level", 4}});
    run.CompleteIsland();
    ASSERT_TRUE(run.panel().isUpgradeAvailable);

    run.Buy();
    EXPECT_TRUE(run.world.log().Contains("next level"));
    // The purchase pays five gems at once, 2 + 5 = 7, before the next scene loads.
    EXPECT_EQ(run.wallet().currentGem, 7);
    run.panel().HideNextLevelMenu();
    EXPECT_TRUE(run.object("/HUD/NextLevelPanel").activeSelf())
        << "a started purchase cannot be closed";
    // A second purchase tap during the wait must do nothing; paying again would bring the gems to
    // 12.
    run.panel().PointerDownPurchase();
    run.panel().PointerUpPurchase();
    EXPECT_EQ(run.wallet().currentGem, 7) << "bought once";

    run.world.Advance(1.4);
    EXPECT_EQ(run.world.scenes().activeSceneBuildIndex(), 1) << "the load waits 1.5 s";
    ASSERT_TRUE(testing_support::RunUntil(
        run.world, [&] { return run.world.scenes().activeSceneBuildIndex() == 2; }, 30));

    DataManager& saved = *DataManager::instance;
    EXPECT_EQ(saved.currentCoin, 0) << "the whole balance pays, not just the price";
    EXPECT_TRUE(saved.withLightDim);
    EXPECT_EQ(saved.buildLvIndex, 2);
    // The coin key is gone from the store rather than written as 0, while the gems are kept and
    // flushed.
    EXPECT_FALSE(run.store->HasKey("currentCoin"));
    EXPECT_EQ(run.store->GetInt("buildLvIndex"), 2);
    EXPECT_EQ(run.store->stored().at("currentGem"), engine::PrefsStore::Value(7));
    EXPECT_EQ(run.store->GetInt("station.level"), 4) << "other islands' keys are kept";
    EXPECT_EQ(run.wallet().currentCoin, 0) << "the next island starts with no coins";
}

TEST(NextLevelPanelTest, BuyingOnTheLastIslandErasesTheSaveKeepingBothTutorialsDone) {
    // No tutorial key is saved, yet the purchase goes through, since this island does not run the
    // tutorial. The remaining keys are there to be erased.
    IslandRun run(Values{{"buildLvIndex", 2},
                         {"currentCoin", std::string("1500")},
                         {"currentGem", 3},
                         {"station.level", 12},
                         {"up.profit", 1},
                         {"sfx", 1}});
    ASSERT_EQ(run.world.scenes().activeSceneBuildIndex(), 2);
    run.CompleteIsland();
    run.Buy();
    ASSERT_TRUE(testing_support::RunUntil(
        run.world, [&] { return run.world.scenes().activeSceneBuildIndex() == 1; }, 150));

    // Comparing the whole map also catches leftovers: the coins, the gems and the keys
    // station.level, up.profit and sfx must all be gone.
    const Values expected{
        {"mainupgradeTutorial", 1}, {"nextlevelTutorial", 1}, {"buildLvIndex", 1}};
    EXPECT_EQ(run.store->values(), expected);
    EXPECT_EQ(run.store->stored(), expected) << "the scene load flushed the erased store";
    EXPECT_EQ(DataManager::instance->buildLvIndex, 1);
    EXPECT_EQ(run.world.scenes().activeSceneName(), "Isle1");
    EXPECT_TRUE(run.object("/HUD/NextLvButton").activeSelf())
        << "the first island's tutorial counts as done";
}

TEST(NextLevelPanelTest, TheTutorialStationAtLevelFifteenPausesUntilThePanelOpens) {
    // Without a saved nextlevelTutorial key the tutorial is still due, so the button starts
    // hidden.
    IslandRun run(Values{{"buildLvIndex", 1}});
    engine::GameObject& button = run.object("/HUD/NextLvButton");
    ProductionUpgrade& station = *run.object("/Station").GetComponent<ProductionUpgrade>();
    EXPECT_FALSE(button.activeSelf());

    // Raising the event directly replaces fourteen real upgrades; 14 is one below the trigger.
    station.onUpgrade.Raise(14);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(run.world.time().timeScale(), 1.0f);

    station.onUpgrade.Raise(15);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(run.object("/HUD/Mask").activeSelf());
    EXPECT_TRUE(run.object("/HUD/FirstArrow").activeSelf());
    EXPECT_EQ(run.world.time().timeScale(), 0.0f);
    EXPECT_EQ(run.store->GetInt("nextlevelTutorial"), 1) << "saved before the panel is opened";
    // The tutorial drops its subscription once triggered, so later levels cannot pause the game
    // again.
    EXPECT_EQ(station.onUpgrade.subscriberCount(), 0u);

    // The time scale is 0 here, and the tap that opens the panel is what sets the game running
    // again.
    run.panel().PointerDown();
    run.panel().PointerUp();
    EXPECT_EQ(run.world.time().timeScale(), 1.0f);
    EXPECT_TRUE(run.object("/HUD/NextLevelPanel").activeSelf());
    EXPECT_FALSE(run.object("/HUD/Mask").activeSelf());
    EXPECT_FALSE(run.object("/HUD/FirstArrow").activeSelf());
}

}  // namespace
