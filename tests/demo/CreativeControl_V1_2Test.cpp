// Tests of the unlock-sequence demo: keys 1 to 9 bring an empty island to life in order.
#include <gtest/gtest.h>

#include "demo/CreativeControl_V1_2.h"
#include "economy/ProductionUpgrade.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "tests/demo/DemoScene.h"

namespace {

// What an earlier recording (or a player) left in the save.
void SaveProgress(engine::World& world) {
    // The station's own key gets 1 and both slot keys get 2, a value that none of the later slot
    // checks accept, so a slot that kept its save shows up. The comparison goes through
    // std::string because two char pointers would be compared by address.
    for (const char* key :
         {"DemoUnlock_Coconut", "DemoUnlock_Coconut_Slot1", "DemoUnlock_Coconut_Slot2"})
        world.prefs().SetInt(key, key == std::string("DemoUnlock_Coconut") ? 1 : 2);
    world.prefs().SetInt("DemoUnlock_Coconut_Lv", 7);
    // This key is the control: it must still read 1 after the launch, which shows that the reset
    // picks its keys instead of wiping the whole save.
    world.prefs().SetInt("DemoUnlock_Worker2", 1);
}

TEST(CreativeControl_V1_2Test, KeysOneToNineBringAnEmptyIslandToLifeInOrder) {
    // SaveProgress runs before the scene is launched, so the values are in the prefs by the time
    // the scene's objects start.
    DemoScene demo("DemoUnlock", SaveProgress);
    ASSERT_TRUE(demo.launched);
    demo.Frame();
    auto& station = *demo.Get<ProductionPoint>("/CoconutStation");
    auto& board = *demo.Get<CustomerManager>("/Shop");
    auto& control = *demo.Get<CreativeControl_V1_2>("/Demo");
    const auto slotStatus = [&](int i) {
        // A missing key and a stored 0 both read as 0 here, so a slot counts as reset either way.
        return demo.world.prefs().GetInt("DemoUnlock_Coconut_Slot" + std::to_string(i), 0);
    };

    // The saved progress was forgotten before the station, its level and its slots read it.
    EXPECT_FALSE(station.isUnlocked);
    EXPECT_EQ(demo.Get<ProductionUpgrade>("/CoconutStation/UpgradeMenu")->level, 1);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(slotStatus(i), 0) << "slot " << i;
    EXPECT_EQ(demo.world.prefs().GetInt("DemoUnlock_Worker2", 0), 1) << "other keys are left alone";
    EXPECT_TRUE(board.customerList.empty());

    const engine::Key keys[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3,
                                engine::Key::Alpha4, engine::Key::Alpha5, engine::Key::Alpha6,
                                engine::Key::Alpha7, engine::Key::Alpha8, engine::Key::Alpha9};
    // Press steps one frame itself, so each key gets eleven frames before the next one.
    for (engine::Key key : keys) {
        demo.Press(key);
        demo.world.AdvanceFrames(10);
    }

    EXPECT_TRUE(station.isUnlocked);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(slotStatus(i), 1) << "slot " << i << " waits behind its crate";
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(board.customerPoints[p]->isUnlocked) << "point " << p;
        EXPECT_TRUE(board.customerPoints[p]->gameObject().activeInHierarchy()) << "point " << p;
    }
    EXPECT_EQ(board.customerList.size(), 3u) << "one customer for each opened point";
    EXPECT_EQ(control.nextCustomerPoint(), 3);
    EXPECT_TRUE(demo.world.Find("/Worker1")->activeInHierarchy());
    EXPECT_TRUE(demo.world.Find("/Worker2")->activeInHierarchy());
    EXPECT_TRUE(testing_support::Complaints(demo.world).empty());
}

TEST(CreativeControl_V1_2Test, APressPastTheLastCustomerPointDoesNothingAndSaysSo) {
    DemoScene demo("DemoUnlock");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_2>("/Demo");
    const std::size_t points = demo.Get<CustomerManager>("/Shop")->customerPoints.size();
    // One point already counts as opened at the start, so the loop makes one call fewer than there
    // are points: with five points, four calls take the index from 1 to 5.
    for (std::size_t i = 1; i < points; ++i) control.UnlockNextCP();
    ASSERT_EQ(control.nextCustomerPoint(), static_cast<int>(points));

    demo.Press(engine::Key::Alpha5);
    EXPECT_EQ(control.nextCustomerPoint(), static_cast<int>(points));
    // The whole log is searched, so a count of one also shows that none of the loop's calls was
    // refused with this message.
    EXPECT_EQ(demo.LogCount("has no customer point " + std::to_string(points) + " to open"), 1);
    EXPECT_TRUE(demo.world.faults().empty());
}

}  // namespace
