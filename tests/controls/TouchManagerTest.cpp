// Tests of the touch manager: one station menu open at a time, destroyed stations skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/TouchManager.h"
#include "economy/ProductionUpgrade.h"
#include "tests/support/TestWorld.h"

namespace controls_test {
namespace {

// A touch manager and three station menus. Each upgrade sits on an inactive holder, so only the
// menu calls under test run (no station lifecycle); its menu object starts hidden.
class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = &world.CreateObject("TouchManager").AddComponent<TouchManager>();
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject& holder = world.CreateObject(std::string("Station") + name);
            holder.SetActive(false);
            ProductionUpgrade& upgrade = holder.AddComponent<ProductionUpgrade>();
            upgrade.touchManager = manager;
            engine::GameObject& menu = world.CreateObject(std::string("Menu") + name);
            menu.SetActive(false);
            upgrade.upgradeMenu = &menu;
            upgrades.push_back(&upgrade);
        }
    }

    // Which menus show, as "A", "AB", "" ...
    std::string Shown() const {
        std::string shown;
        for (std::size_t i = 0; i < upgrades.size(); ++i)
            if (upgrades[i]->upgradeMenu->activeSelf()) shown += static_cast<char>('A' + i);
        return shown;
    }
    // Shows a menu the way a close control or an unlock would leave it after, without the manager.
    void ShowBehindManager(int index) {
        upgrades[index]->isMenuShown = true;
        upgrades[index]->upgradeMenu->SetActive(true);
    }

    engine::World world{testing_support::TestSettings()};
    TouchManager* manager = nullptr;
    std::vector<ProductionUpgrade*> upgrades;
};

TEST_F(TouchManagerTest, OpeningAnotherStationMenuClosesTheOneOpenBefore) {
    upgrades[0]->ShowUpgradeMenu();
    EXPECT_EQ(Shown(), "A");
    upgrades[1]->ShowUpgradeMenu();
    EXPECT_EQ(Shown(), "B");
    EXPECT_FALSE(upgrades[0]->isMenuShown);
    upgrades[2]->ShowUpgradeMenu();
    EXPECT_EQ(Shown(), "C");

    // A camera drag starting passes no upgrade: the open menu closes and nothing is recorded.
    manager->TouchEffective(TouchType::CameraDragging, nullptr);
    EXPECT_EQ(Shown(), "");
    ShowBehindManager(1);
    manager->TouchEffective(TouchType::CameraDragging, nullptr);
    EXPECT_EQ(Shown(), "B");
    EXPECT_TRUE(world.faults().empty());
}

TEST_F(TouchManagerTest, TouchEndedClosesOnlyTheGivenMenuAndForgetsTheRecord) {
    upgrades[0]->ShowUpgradeMenu();
    ShowBehindManager(1);
    manager->TouchEnded(TouchType::IngameUpgrade, upgrades[1]);
    EXPECT_EQ(Shown(), "A");

    // A was forgotten, so the next touch leaves it open.
    manager->TouchEffective(TouchType::CameraDragging, nullptr);
    EXPECT_EQ(Shown(), "A");

    upgrades[2]->ShowUpgradeMenu();
    manager->TouchEnded(TouchType::CameraDragging, nullptr);
    manager->TouchEffective(TouchType::CameraDragging, nullptr);
    EXPECT_EQ(Shown(), "AC");
    EXPECT_TRUE(world.faults().empty());
}

TEST_F(TouchManagerTest, TheTouchTypeDoesNotChangeTheOutcome) {
    for (TouchType type :
         {TouchType::None, TouchType::IngameUpgrade, TouchType::UI, TouchType::CameraDragging}) {
        ShowBehindManager(0);
        manager->TouchEffective(type, upgrades[0]);
        ShowBehindManager(1);
        manager->TouchEffective(type, upgrades[1]);
        EXPECT_EQ(Shown(), "B") << engine::EnumName(type);
        manager->TouchEffective(type, nullptr);
        EXPECT_EQ(Shown(), "") << engine::EnumName(type);
    }
}

TEST_F(TouchManagerTest, ARecordedStationThatWasDestroyedIsSkipped) {
    upgrades[0]->ShowUpgradeMenu();
    world.Destroy(upgrades[0]->gameObject());
    world.AdvanceFrames(1);

    upgrades[1]->ShowUpgradeMenu();
    EXPECT_TRUE(upgrades[1]->isMenuShown);
    EXPECT_TRUE(world.faults().empty());
}

}  // namespace
}  // namespace controls_test
