// The test island's menus, driven the way a player drives them: real pointer presses on the
// buttons' screen rectangles and taps on world objects through the main camera, from a fresh save.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "economy/MainUpgradeContent.h"
#include "economy/MoneyManager.h"
#include "economy/ProductionUpgrade.h"
#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "island/CustomerPoint.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockBoxControl.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kScene = "tests/LoopIsland";

class LoopIslandMenusTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::ScriptedInput input;
    MoneyManager* wallet = nullptr;

    // The scene file is read on its own first, so a broken file fails with its list of problems
    // instead of a null object further on. The input source is connected before launch, and two
    // frames let the scene's objects start before the wallet is looked up.
    void SetUp() override {
        ASSERT_EQ(engine::ReadScene(ISLAND_ASSET_DIR, kScene).problems, std::vector<std::string>{});
        world.SetInputSource(&input);
        ASSERT_TRUE(testing_support::LaunchInto(world, kScene));
        world.AdvanceFrames(2);
        wallet = Find<MoneyManager>("/GameManager");
        ASSERT_NE(wallet, nullptr);
    }

    // Returns null both for an unknown path and for an object without the component, so a null
    // result does not tell which of the two is missing.
    template <class T>
    T* Find(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // One fixed step ahead of the present, so a scripted event lies in the future when it is added
    // and is picked up by the frames run next.
    double Soon() { return world.time().realtimeSinceStartup() + world.time().fixedStep(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the
    // rectangle is missing, the point (-1, -1) lies off the screen and the press hits nothing. A
    // box from (100, 40) to (200, 80) gives (150, 60).
    glm::vec2 CentreOf(const std::string& uiPath) {
        auto* rect = Find<engine::RectTransform>(uiPath);
        EXPECT_NE(rect, nullptr) << uiPath;
        if (!rect) return glm::vec2(-1.0f);
        const engine::UiRect box = rect->ScreenRect();
        return (box.min + box.max) * 0.5f;
    }

    // Press, hold for a few frames, release: what a finger does on a button.
    void Press(const std::string& uiPath) {
        const glm::vec2 at = CentreOf(uiPath);
        const double t = Soon();
        input.Add(engine::ScriptedEvent::Press(t, at));
        // The press is due one step from now and the release at four; the six frames run below
        // leave room for both and for the button's reaction.
        input.Add(engine::ScriptedEvent::Release(t + 3 * world.time().fixedStep()));
        world.AdvanceFrames(6);
    }

    // The collider's centre is local, so it is taken to world space and then through the main
    // camera to the screen; the depth is dropped. The ASSERT leaves just this helper, so the
    // calling test goes on to its own checks.
    void TapWorld(const engine::BoxCollider& target) {
        const engine::Camera* camera = engine::Camera::Main(world);
        ASSERT_NE(camera, nullptr);
        const glm::vec3 screen =
            camera->WorldToScreenPoint(target.transform().TransformPoint(target.center));
        input.Add(engine::ScriptedEvent::Tap(Soon(), glm::vec2(screen.x, screen.y)));
        world.AdvanceFrames(3);
    }

    // Looks at the whole chain of parents, so an active object under a closed menu counts as
    // hidden. An unknown path also gives false.
    bool Shown(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        return object && object->activeInHierarchy();
    }

    std::vector<std::string> Complaints() { return testing_support::Complaints(world); }
};

// The station carries two menu components that take turns: the unlock menu is enabled until the
// purchase, the upgrade menu from then on. The test follows the whole chain from tap to purchase,
// crate, ready slot and first income.
TEST_F(LoopIslandMenusTest, AFreshSaveBuysItsFirstStationThroughTheMenuAndEarnsFromTheLoop) {
    auto* unlockMenu = Find<ProductionUpgrade>("/CoconutStation/UnlockMenu");
    auto* upgradeMenu = Find<ProductionUpgrade>("/CoconutStation/UpgradeMenu");
    auto* station = Find<ProductionPoint>("/CoconutStation");
    ASSERT_NE(unlockMenu, nullptr);
    ASSERT_NE(upgradeMenu, nullptr);
    EXPECT_EQ(wallet->currentCoin, unlockMenu->unlockCost)
        << "a fresh island hands over its first station's price";
    EXPECT_TRUE(unlockMenu->isActiveAndEnabled());
    EXPECT_FALSE(upgradeMenu->enabled());
    EXPECT_FALSE(Shown("/CoconutStation/UnlockMenu/Ui/Menu")) << "menus start closed";
    EXPECT_FALSE(Shown("/FishStation/UnlockMenu/Arrow")) << "the fish station is not affordable";

    TapWorld(*station->gameObject().GetComponent<engine::BoxCollider>());
    ASSERT_TRUE(Shown("/CoconutStation/UnlockMenu/Ui/Menu"));
    EXPECT_EQ(Find<engine::Image>("/CoconutStation/UnlockMenu/Ui/Menu/Buy")->sprite.name(),
              "btn_green_base");
    Press("/CoconutStation/UnlockMenu/Ui/Menu/Buy");

    // The starting coins were exactly the price, so nothing is left, and income found later must
    // come from sales.
    EXPECT_EQ(wallet->currentCoin, 0);
    // The default of 0 stands for not bought, so a 1 shows that the purchase was written to the
    // save and not just applied to the scene.
    EXPECT_EQ(world.prefs().GetInt(station->keystring, 0), 1);
    EXPECT_FALSE(Shown("/CoconutStation/UnlockMenu/Ui/Menu")) << "buying closes the menu";
    EXPECT_TRUE(upgradeMenu->isActiveAndEnabled());
    EXPECT_FALSE(unlockMenu->enabled());
    EXPECT_EQ(Find<engine::Text>("/CoconutStation/UpgradeMenu/Ui/Menu/Level")->text, "LEVEL 1");

    // Buying the station is not enough to produce: its first slot waits behind a crate, and the
    // tap on the crate makes the slot ready.
    auto* crate = Find<UnlockBoxControl>("/CoconutStation/Slot1/Crate");
    ASSERT_TRUE(crate->isAppeared);
    TapWorld(*crate->tapDetectCollider);
    EXPECT_TRUE(Find<GetProductPoint>("/CoconutStation/Slot1")->isReady);
    EXPECT_FALSE(Shown("/CoconutStation/UpgradeMenu/Ui/Menu"))
        << "the crate took the tap, not the station";

    // Runs until the first coins arrive, with a limit of 60 * 90 = 5400 frames so that a stalled
    // loop fails instead of hanging.
    ASSERT_TRUE(testing_support::RunUntil(
        world, [&] { return wallet->currentCoin > 0; }, 60 * 90));
    // The wallet was at 0, so the balance is a number of units times the price. The remainder is
    // tested because more than one unit may be paid before the run stops.
    EXPECT_EQ(wallet->currentCoin % upgradeMenu->SellingPriceList.front(), 0)
        << "units paid at the level-1 price";
    // Comparing with an empty list, rather than asking whether it is empty, prints the complaints
    // themselves on failure.
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(LoopIslandMenusTest, TheHudOpensTheIslandUpgradesAndAnEntryIsBoughtWithItsButton) {
    auto* entry = Find<MainUpgradeContent>("/IslandUpgradeMenu/Customer2");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(Shown("/IslandUpgradeMenu"));
    // Adds the difference, so the balance is exactly the entry's price whatever a fresh save
    // starts with. The purchase must then leave 0.
    wallet->AddCoin(entry->upgradeCost - wallet->currentCoin);
    // The arrow is checked after a frame, so the button has had the chance to react to the new
    // balance.
    world.AdvanceFrames(1);
    EXPECT_TRUE(Shown("/GameManager/Canvas/IslandUpgrades/Button/Arrow"))
        << "the cheapest entry is affordable";

    Press("/GameManager/Canvas/IslandUpgrades/Button");
    // The next presses aim at buttons inside this menu, so the test stops here if it did not open.
    ASSERT_TRUE(Shown("/IslandUpgradeMenu"));
    EXPECT_EQ(Find<engine::Text>("/IslandUpgradeMenu/Customer2/Buy/Price")->text, "40");
    Press("/IslandUpgradeMenu/Customer2/Buy");

    EXPECT_TRUE(entry->isUpgraded);
    EXPECT_FALSE(entry->gameObject().activeSelf()) << "a bought entry leaves the menu";
    EXPECT_EQ(world.prefs().GetInt(entry->keystring, 0), 1);
    EXPECT_EQ(wallet->currentCoin, 0);
    // The purchase reaches beyond the menu: it unlocks the second point in the shop at once,
    // without a reload.
    EXPECT_TRUE(Find<CustomerPoint>("/Shop/Point2")->isUnlocked);
    // With the wallet empty again, the hint that something is affordable has to go.
    EXPECT_FALSE(Shown("/GameManager/Canvas/IslandUpgrades/Button/Arrow"));

    Press("/IslandUpgradeMenu/Close");
    EXPECT_FALSE(Shown("/IslandUpgradeMenu"));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace

namespace {

// A saved game that bought the extra customer point: at scene start the island-upgrade replay
// opens the point, and its customer draws its product from a task board already set up, whatever
// the order of the objects in the scene.
TEST(LoopIslandReplayTest, ABoughtExtraCustomerPointOpensWithItsCustomerAtSceneStart) {
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::PrefsStore::Values saved;
    // The station is saved as bought too, because the extra customer needs a ready station to
    // order from; without one the point would open but stay empty.
    saved["LoopIsland_Coconut"] = 1;
    saved["LoopIsland_Upgrade_Customer2"] = 1;
    // Must come before the launch, since the saved purchases are replayed while the scene starts.
    world.SetPrefs(std::make_unique<engine::MemoryPrefsStore>(world.log(), saved));
    ASSERT_TRUE(testing_support::LaunchInto(world, kScene));
    world.AdvanceFrames(2);

    auto* second = world.Find("/Shop/Point2")->GetComponent<CustomerPoint>();
    EXPECT_TRUE(second->isUnlocked);
    EXPECT_NE(second->currentCustomer, nullptr);
    // This is part of the message the board logs when a spawn finds no station. Seeing it would
    // mean that the point was opened too early, even if a later frame seated a customer after all.
    EXPECT_FALSE(world.log().Contains("no ready station"))
        << "the replay ran before the task board was set up";
    EXPECT_TRUE(world.faults().empty());
}

}  // namespace
