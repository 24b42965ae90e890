// Tests of the island upgrade menu: the arrow, effects replayed at start and its tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/MainUpgradeContent.h"
#include "economy/MainUpgradePanel.h"
#include "engine/nav/NavAgent.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/PlayerControl.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"
#include "tests/economy/WalletScene.h"

namespace {

using Values = engine::PrefsStore::Values;

// The affordable and grey looks share no sprite, so the checks below can tell from the references
// alone which look a button was given.
const engine::SpriteRef kNorTop{"nor_top", {}};
const engine::SpriteRef kNorBase{"nor_base", {}};
const engine::SpriteRef kGreyTop{"grey_top", {}};
const engine::SpriteRef kGreyBase{"grey_base", {}};

// An island's HUD button and upgrade menu over the wallet scene, built as a scene load builds it:
// the menu (and so every entry) starts hidden, the arrow starts shown so that a test sees the
// panel set it rather than the authoring.
struct UpgradeIsland {
    // The scene owns the world and every object in it. The pointers below only refer to those
    // objects and are valid as long as the scene lives.
    economy_test::WalletScene scene;
    MainUpgradePanel* panel = nullptr;
    engine::GameObject* menu = nullptr;
    engine::GameObject* hudButton = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* firstArrow = nullptr;
    engine::GameObject* allUpgraded = nullptr;
    std::vector<MainUpgradeContent*> entries;

    explicit UpgradeIsland(Values saved) : scene(std::move(saved)) {}
    // The destructor body runs before the scene is destroyed, so the world can still be read here.
    // It also covers a test that left early through a failed ASSERT.
    ~UpgradeIsland() { EXPECT_TRUE(scene.world.faults().empty()) << "no hook may fault"; }

    engine::World& world() { return scene.world; }

    // Opens the batch and leaves it open, so that a test can add stations and entries and finish
    // their wiring before Start closes it. It has to come before AddEntry, which needs both the
    // menu and the panel.
    void BeginIsland(bool withTutorial) {
        world().lifecycle().BeginBatch();
        engine::GameObject& hud = world().CreateObject("HUD");
        hudButton = &world().CreateObject("MainUpgradeButton", &hud.transform());
        arrow = &world().CreateObject("Arrow", &hudButton->transform());
        mask = &world().CreateObject("Mask", &hud.transform());
        // The mask and the first arrow start hidden, so a test that finds them shown knows that
        // the tutorial did it.
        mask->SetActive(false);
        firstArrow = &world().CreateObject("FirstArrow", &hud.transform());
        firstArrow->SetActive(false);
        menu = &world().CreateObject("Menu", &hud.transform());
        menu->SetActive(false);
        engine::GameObject& text = world().CreateObject("AllUpgraded", &menu->transform());
        text.SetActive(false);
        allUpgraded = &text;

        // The panel sits on the HUD object and not on the menu, so it stays active and can watch
        // the balance while the menu is hidden.
        panel = &hud.AddComponent<MainUpgradePanel>();
        panel->mainUpgradePanel = menu;
        panel->moneyManager = scene.wallet;
        panel->allUpgradedText = &text.AddComponent<engine::Text>();
        panel->upgradeAvailableArrow = arrow;
        panel->withFirstTutorial = withTutorial;
        panel->mainUpgradeButton = hudButton;
        panel->mainUpgradeMask = mask;
        panel->firstArrow = firstArrow;
    }

    // Builds one entry under the hidden menu with the price, images and sprites it needs. The
    // fields that depend on the upgrade type, such as the station or the factor, are left to the
    // caller, who must set them before Start. The key is used as the object's name first and moved
    // into the entry afterwards.
    MainUpgradeContent& AddEntry(std::int64_t cost, MainUpgradeType type, std::string key) {
        engine::GameObject& object = world().CreateObject(key, &menu->transform());
        auto& entry = object.AddComponent<MainUpgradeContent>();
        entry.upgradeCost = cost;
        entry.mainUpgradeType = type;
        entry.keystring = std::move(key);
        entry.upgradePriceText =
            &world().CreateObject("Price", &object.transform()).AddComponent<engine::Text>();
        entry.upgradeButtonImage =
            &world().CreateObject("Base", &object.transform()).AddComponent<engine::Image>();
        entry.upgradeButtonImage_Top =
            &world().CreateObject("Top", &object.transform()).AddComponent<engine::Image>();
        entry.upgradeButton_nor_Sprite_Top = kNorTop;
        entry.upgradeButton_nor_Sprite_Base = kNorBase;
        entry.upgradeButton_NotBuyable_Sprite_Top = kGreyTop;
        entry.upgradeButton_NotBuyable_Sprite_Base = kGreyBase;
        // The panel and the fixture list the same entry. The fixture's own list lets a test finish
        // wiring the newest entry through back() and still visit every entry after the panel has
        // dropped the bought ones from its active list.
        panel->mainUpgradeContents.push_back(&entry);
        entries.push_back(&entry);
        return entry;
    }

    ProductionPoint& AddStation(const char* name, float productTime) {
        auto& station = world().CreateObject(name).AddComponent<ProductionPoint>();
        station.getProductTime = productTime;
        return station;
    }

    // Ends the build and runs the first frame.
    void Start() {
        world().lifecycle().EndBatch();
        scene.Frame();
    }

    // The menu opens on a complete press, so both halves are sent to the panel.
    void OpenMenu() {
        panel->PointerDown();
        panel->PointerUp();
    }

    // A press with no PointerExit between its halves, which is the kind that buys.
    static void Press(MainUpgradeContent& entry) {
        entry.PointerDown();
        entry.PointerUp();
    }

    // Both images have to match. A button with only one of its two sprites changed fails this
    // check and the next one, so a half-done refresh shows up as a failure.
    static bool LooksAffordable(const MainUpgradeContent& entry) {
        return entry.upgradeButtonImage->sprite == kNorBase &&
               entry.upgradeButtonImage_Top->sprite == kNorTop;
    }
    static bool LooksNotBuyable(const MainUpgradeContent& entry) {
        return entry.upgradeButtonImage->sprite == kGreyBase &&
               entry.upgradeButtonImage_Top->sprite == kGreyTop;
    }
};

TEST(MainUpgradePanelTest, TheArrowFollowsTheCheapestOpenUpgradeThroughPurchases) {
    // A balance of 150 covers the entry of 100 but not the one of 300, so the two looks can be
    // compared side by side.
    UpgradeIsland island(Values{{"currentCoin", std::string("150")}});
    island.BeginIsland(false);
    ProductionPoint& station = island.AddStation("Coconuts", 4.0f);
    MainUpgradeContent& cheap = island.AddEntry(100, MainUpgradeType::xProfit, "isle.profit");
    MainUpgradeContent& dear = island.AddEntry(300, MainUpgradeType::xProfit, "isle.profit2");
    // Both entries act on one station, so their factors of 2 must combine on it: 2 after the first
    // purchase, 4 after the second.
    cheap.productionPoint = dear.productionPoint = &station;
    cheap.multipleProfitAmount = dear.multipleProfitAmount = 2;
    island.Start();

    EXPECT_TRUE(island.panel->isUpgradeAvailable);
    EXPECT_TRUE(island.arrow->activeSelf());
    EXPECT_EQ(island.panel->currentLowestCost, 100);

    island.OpenMenu();
    ASSERT_TRUE(island.menu->activeSelf());
    EXPECT_EQ(cheap.upgradePriceText->text, "100");
    EXPECT_TRUE(UpgradeIsland::LooksAffordable(cheap));
    EXPECT_TRUE(UpgradeIsland::LooksNotBuyable(dear));

    // Leaving the button between the two halves has to cancel the press, even though the release
    // still arrives.
    cheap.PointerDown();
    cheap.PointerExit();
    cheap.PointerUp();
    EXPECT_EQ(island.scene.wallet->currentCoin, 150)
        << "a press dragged off the button buys nothing";

    // The purchase leaves 150 - 100 = 50. The bought entry hides and drops out of the search for
    // the cheapest, which moves from 100 to 300.
    UpgradeIsland::Press(cheap);
    EXPECT_EQ(island.scene.wallet->currentCoin, 50);
    EXPECT_FALSE(island.arrow->activeSelf()) << "hidden on the decrease, and 300 is out of reach";
    EXPECT_FALSE(island.panel->isUpgradeAvailable);
    EXPECT_EQ(island.panel->currentLowestCost, 300);
    EXPECT_FALSE(cheap.gameObject().activeSelf());
    EXPECT_EQ(island.world().prefs().GetInt("isle.profit"), 1);
    EXPECT_EQ(station.priceMultiplier, 2);
    EXPECT_TRUE(UpgradeIsland::LooksNotBuyable(dear));

    // 50 + 249 = 299 is one coin short of 300, and the next single coin reaches it. The pair pins
    // the comparison to "at least the cost".
    island.scene.wallet->AddCoin(249);
    EXPECT_FALSE(island.arrow->activeSelf());
    island.scene.wallet->AddCoin(1);
    EXPECT_TRUE(island.arrow->activeSelf()) << "a balance equal to the cost is affordable";
    EXPECT_TRUE(UpgradeIsland::LooksAffordable(dear));

    // This spends the balance to exactly 0 and takes the last open entry, so the panel must switch
    // to the all-upgraded text.
    UpgradeIsland::Press(dear);
    EXPECT_EQ(island.scene.wallet->currentCoin, 0);
    EXPECT_TRUE(island.panel->isAllUpgraded);
    EXPECT_TRUE(island.allUpgraded->activeSelf());
    EXPECT_FALSE(island.arrow->activeSelf());
    EXPECT_EQ(station.priceMultiplier, 4) << "factors multiply";

    island.scene.wallet->AddCoin(10'000);
    EXPECT_FALSE(island.arrow->activeSelf()) << "nothing is left to buy";
}

TEST(MainUpgradePanelTest, AnIslandWithEveryUpgradeBoughtReappliesEachEffectOnceAtStart) {
    // The balance could pay for any of the entries, so an unchanged 1000 at the end proves that
    // replaying an effect does not charge for it. The crate's own key already holds 2 before the
    // worker upgrade is replayed.
    Values saved{{"currentCoin", std::string("1000")}, {"crate.worker", 2}};
    // Each entry's key is saved as 1, the value a purchase writes.
    for (const char* key :
         {"up.customer", "up.worker", "up.profit", "up.speed", "up.walk", "up.global"})
        saved[key] = 1;
    UpgradeIsland island(saved);
    engine::World& world = island.world();
    island.BeginIsland(false);

    // The customer upgrade has two results to check: a new customer in the board's list and a
    // point unlocked. The point starts inactive so that the unlocking can be seen.
    auto& board = world.CreateObject("CustomerManager").AddComponent<CustomerManager>();
    engine::GameObject& lockedPoint = world.CreateObject("Point2", &board.transform());
    lockedPoint.SetActive(false);
    board.customerPoints.push_back(&lockedPoint.AddComponent<CustomerPoint>());
    engine::GameObject& look = world.CreateObject("NewLook");
    look.SetActive(false);
    auto& newCustomer = look.AddComponent<CustomerControl>();
    engine::GameObject& crateObject = world.CreateObject("WorkerCrate");
    auto& crate = crateObject.AddComponent<UnlockWorkerBox>();
    crate.keystring = "crate.worker";
    engine::GameObject& hired = world.CreateObject("HiredWorker");
    // The worker starts hidden, so finding it active later shows that the hire was restored
    // although the crate itself stays away.
    hired.SetActive(false);
    crate.Worker = &hired;
    // Not hired yet: the factor still reaches it, and its agent's speed at once.
    engine::GameObject& workerObject = world.CreateObject("Worker");
    workerObject.SetActive(false);
    auto& agent = workerObject.AddComponent<engine::NavAgent>();
    agent.speed = 3.0f;
    auto& worker = workerObject.AddComponent<PlayerControl>();
    worker.navMeshAgent = &agent;
    ProductionPoint& first = island.AddStation("Coconuts", 4.0f);
    ProductionPoint& second = island.AddStation("Fish", 6.0f);

    // There is one entry for each of six upgrade types. AddEntry returns the entry for its first
    // target, and entries.back() reaches the same entry for a second field, so each such line must
    // directly follow its AddEntry.
    island.AddEntry(100, MainUpgradeType::AddOneCustomer, "up.customer").customerManager = &board;
    island.entries.back()->newCustomer = &newCustomer;
    island.AddEntry(100, MainUpgradeType::AddOneWorker, "up.worker").unlockWorkerBox = &crate;
    island.AddEntry(100, MainUpgradeType::xProfit, "up.profit").productionPoint = &first;
    island.entries.back()->multipleProfitAmount = 2;
    island.AddEntry(100, MainUpgradeType::xProductionSpeed, "up.speed").productionPoint = &first;
    island.entries.back()->multipleProductionSpeedAmount = 2;
    island.AddEntry(100, MainUpgradeType::xWalkingSpeed, "up.walk").workers = {&worker};
    island.entries.back()->multipleWalkingSpeedAmount = 4;
    // The global factor covers both stations, and the first one also has a profit factor of its
    // own. That shows whether the two kinds combine.
    island.AddEntry(100, MainUpgradeType::GlobalProfit, "up.global").allPPs = {&first, &second};
    island.entries.back()->multipleProfitAmount = 3;
    island.Start();
    // The extra frames give a repeated replay time to show. If the profit factor of 2 were applied
    // twice, the first station would end at 2 x 2 x 3 = 12 instead of 6.
    island.scene.Frame();
    island.scene.Frame();

    EXPECT_TRUE(island.panel->isAllUpgraded);
    EXPECT_TRUE(island.allUpgraded->activeSelf());
    EXPECT_FALSE(island.arrow->activeSelf());
    EXPECT_TRUE(island.panel->activeMainUpgradeContents.empty());
    for (const MainUpgradeContent* entry : island.entries) {
        EXPECT_TRUE(entry->isUpgraded) << entry->keystring;
        EXPECT_FALSE(entry->gameObject().activeSelf()) << entry->keystring;
    }

    // The whole list is compared, so a customer added twice would fail as well as one left out.
    EXPECT_EQ(board.avaliableCustomers, (std::vector<engine::Ref<CustomerControl>>{&newCustomer}));
    EXPECT_TRUE(lockedPoint.activeSelf());
    EXPECT_TRUE(board.customerPoints.front()->isUnlocked);
    EXPECT_FALSE(crateObject.activeSelf()) << "an opened crate is not shown again";
    EXPECT_EQ(world.prefs().GetInt("crate.worker"), 2);
    EXPECT_TRUE(hired.activeSelf());
    // The first station gets 2 x 3 = 6 from its own and the global factor, the second only the
    // global 3.
    EXPECT_EQ(first.priceMultiplier, 6);
    EXPECT_EQ(second.priceMultiplier, 3);
    EXPECT_EQ(first.speedMultiplier, 2);
    // The production time is divided by the speed factor: 4.0 / 2 = 2.0.
    EXPECT_FLOAT_EQ(first.getProductTime, 2.0f);
    EXPECT_FLOAT_EQ(worker.walingSpeedMultiplier, 4.0f);
    // The agent's speed does not grow in step with the factor. The factor is 4, but the speed goes
    // from 3 to 6 and not to 12.
    EXPECT_FLOAT_EQ(agent.speed, 6.0f);
    EXPECT_EQ(island.scene.wallet->currentCoin, 1000) << "replaying pays nothing";
}

TEST(MainUpgradePanelTest, TheTutorialPausesWhenTheFirstUpgradeBecomesAffordableUntilTheMenuOpens) {
    // The island starts 50 coins short of its only entry, so the tutorial is pending but has no
    // reason to begin yet.
    UpgradeIsland island(Values{{"currentCoin", std::string("50")}});
    island.BeginIsland(true);
    ProductionPoint& station = island.AddStation("Coconuts", 4.0f);
    MainUpgradeContent& first = island.AddEntry(100, MainUpgradeType::xProfit, "isle.profit");
    first.productionPoint = &station;
    first.multipleProfitAmount = 2;
    engine::GameObject& entryArrow = island.world().CreateObject("EntryArrow", &first.transform());
    entryArrow.SetActive(false);
    first.tutorialArrow = &entryArrow;
    // The panel must know which entry the tutorial leads to, because that entry's own arrow takes
    // over once the menu is open.
    island.panel->firstUpgrade = &first;
    island.Start();
    engine::World& world = island.world();

    EXPECT_FALSE(island.hudButton->activeSelf()) << "hidden until an upgrade is affordable";
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    // 50 + 50 equals the cost of 100. The coin change alone must start the tutorial, since no
    // frame is run before the checks.
    island.scene.wallet->AddCoin(50);
    EXPECT_TRUE(island.hudButton->activeSelf());
    EXPECT_TRUE(island.mask->activeSelf());
    EXPECT_TRUE(island.firstArrow->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // The key is still missing during the pause, so the tutorial counts as pending until the menu
    // has really been opened.
    EXPECT_FALSE(world.prefs().HasKey("mainupgradeTutorial"));

    island.OpenMenu();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(island.mask->activeSelf());
    EXPECT_FALSE(island.firstArrow->activeSelf());
    EXPECT_TRUE(island.panel->isTutorialCompleted);
    EXPECT_EQ(world.prefs().GetInt("mainupgradeTutorial"), 1);
    // With the menu open, the pointer moves from the HUD button to the entry itself.
    EXPECT_TRUE(entryArrow.activeSelf());

    // The purchase changes the balance again, and that change must not start the pause a second
    // time.
    UpgradeIsland::Press(first);
    EXPECT_FALSE(entryArrow.activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f) << "a completed tutorial no longer pauses";
}

TEST(MainUpgradePanelTest, TutorialStateAtStartDependsOnTheSavedKeyAndBalance) {
    // The entry costs 100, so 150 covers it and 50 does not. The mask has no column of its own
    // because it is expected exactly when the time scale is 0.
    const struct {
        const char* label;
        bool tutorialDone;
        const char* coins;
        bool buttonShown;
        float timeScale;
    } cases[] = {
        {"pending, saved balance covers the cheapest", false, "150", true, 0.0f},
        {"pending, nothing affordable", false, "50", false, 1.0f},
        {"done earlier", true, "150", true, 1.0f},
    };
    // Each case builds its own island, so neither saved keys nor a paused clock carry over to the
    // next one.
    for (const auto& c : cases) {
        Values saved{{"currentCoin", std::string(c.coins)}};
        // A pending tutorial is a missing key, not a stored 0.
        if (c.tutorialDone) saved["mainupgradeTutorial"] = 1;
        UpgradeIsland island(saved);
        island.BeginIsland(true);
        island.AddEntry(100, MainUpgradeType::xProfit, "isle.profit").productionPoint =
            &island.AddStation("Coconuts", 4.0f);
        island.Start();

        EXPECT_EQ(island.hudButton->activeSelf(), c.buttonShown) << c.label;
        EXPECT_EQ(island.mask->activeSelf(), c.timeScale == 0.0f) << c.label;
        EXPECT_EQ(island.world().time().timeScale(), c.timeScale) << c.label;
    }
}

}  // namespace

namespace {

// Coins can arrive before the panel has surveyed its entries (a station's first frame runs before
// the panel's): a small grant then must not look like an affordable upgrade and pause the island.
TEST(MainUpgradePanelTest, CoinsBeforeThePanelsFirstFrameDoNotLookAffordable) {
    // Nothing is saved, so the balance starts at 0 and the tutorial is pending.
    UpgradeIsland island(Values{});
    island.BeginIsland(true);
    island.AddEntry(100, MainUpgradeType::xProfit, "isle.profit").productionPoint =
        &island.AddStation("Coconuts", 4.0f);
    // Start is not used here because it would also run the first frame, and the coins have to
    // arrive before that.
    island.world().lifecycle().EndBatch();

    // The 10 coins are far below the cost of 100. The frame that follows lets the panel survey its
    // entry, after which the button must still be hidden and time still running.
    island.scene.wallet->AddCoin(10);
    island.scene.Frame();

    EXPECT_FALSE(island.panel->isUpgradeAvailable);
    EXPECT_FALSE(island.hudButton->activeSelf());
    EXPECT_EQ(island.world().time().timeScale(), 1.0f);
}

}  // namespace
