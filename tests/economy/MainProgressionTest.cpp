// Tests of the island's progress bar: saved levels at once, purchases easing in, nothing to buy.
#include <gtest/gtest.h>

#include "economy/MainProgression.h"
#include "economy/NextLevelPanel.h"
#include "tests/economy/WalletScene.h"

namespace {

// The HUD bar and the next-island panel it reports to, over the wallet scene.
struct ProgressHud {
    economy_test::WalletScene scene;
    MainProgression* progress = nullptr;
    NextLevelPanel* panel = nullptr;
    engine::Image* bar = nullptr;

    // Every reference is wired inside the batch, so the components already have their fields when
    // the batch ends and the first frame runs. The price of 1000 is kept well above what the tests
    // hold, so completing the upgrades does not also make the next island affordable.
    explicit ProgressHud(int total) {
        engine::World& world = scene.world;
        world.lifecycle().BeginBatch();
        engine::GameObject& hud = world.CreateObject("Progress");
        bar = &world.CreateObject("Bar", &hud.transform()).AddComponent<engine::Image>();
        bar->fillAmount = 0.0f;
        panel = &hud.AddComponent<NextLevelPanel>();
        panel->moneyManager = scene.wallet;
        panel->nextLevelCost = 1000;
        progress = &hud.AddComponent<MainProgression>();
        progress->topBar = bar;
        progress->totalUpgradesCount = total;
        progress->nextLevelPanel = panel;
        world.lifecycle().EndBatch();
        scene.Frame();
    }
    ~ProgressHud() { EXPECT_TRUE(scene.world.faults().empty()) << "no hook may fault"; }
};

TEST(MainProgressionTest, SavedLevelsShowAtOnceAndPurchasesFillTheBarOverHalfASecond) {
    ProgressHud hud(10);
    // The two saved grants add up: 3 + 4 = 7 of 10, so the fill is 0.7 with no frame run in
    // between.
    hud.progress->UpgradeAdded(false, 3);
    hud.progress->UpgradeAdded(false, 4);
    EXPECT_EQ(hud.progress->currentUpgradesCount, 7);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 0.7f) << "no animation for the saved levels";
    EXPECT_FALSE(hud.panel->isAllUpgraded);

    // The target is now 8 / 10. One frame later the fill must lie strictly between 0.7 and 0.8,
    // which neither a jump nor a stalled fill would satisfy.
    hud.progress->UpgradeAdded(true, 1);
    hud.scene.Frame();
    EXPECT_GT(hud.bar->fillAmount, 0.7f);
    EXPECT_LT(hud.bar->fillAmount, 0.8f);
    hud.scene.world.Advance(0.6);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 0.8f);

    hud.progress->UpgradeAdded(true, 2);
    EXPECT_TRUE(hud.panel->isAllUpgraded) << "the total reached tells the panel";
    EXPECT_FALSE(hud.panel->isUpgradeAvailable) << "still short of the price";
    // The fill from 0.8 to 1.0 has had no frame yet. Deactivating the object must finish it, or
    // the bar would stay short of the count.
    hud.progress->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 1.0f) << "a fill cut short snaps to the count";
}

TEST(MainProgressionTest, AnIslandWithNothingToBuyIsCompleteWithAFullBar) {
    // With a total of 0 there is no fraction to compute, so the zero grant has to count as
    // complete.
    ProgressHud hud(0);
    hud.progress->UpgradeAdded(false, 0);
    EXPECT_FLOAT_EQ(hud.bar->fillAmount, 1.0f);
    EXPECT_TRUE(hud.panel->isAllUpgraded);
}

}  // namespace
