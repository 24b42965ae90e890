// Tests of the coin demo: coins through the debug panel and the hand following the pointer.
#include <gtest/gtest.h>

#include "demo/CreativeControl_V1_4.h"
#include "economy/MoneyManager.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "tests/demo/DemoScene.h"

namespace {

TEST(CreativeControl_V1_4Test, KeyOneGivesFiveThousandCoinsThroughTheDebugPanel) {
    DemoScene demo("DemoCoins");
    ASSERT_TRUE(demo.launched);
    demo.Frame();
    auto& wallet = *demo.Get<MoneyManager>("/GameManager");
    const std::int64_t before = wallet.currentCoin;
    demo.Press(engine::Key::Alpha1);
    EXPECT_EQ(wallet.currentCoin, before + 5000);
    // The counter must show the new sum in the same frame as the key, in the wallet's own number
    // format.
    EXPECT_EQ(demo.Get<engine::Text>("/GameManager/Canvas/Counters/CoinText")->text,
              DataManager::CoinFormatting(before + 5000));
}

TEST(CreativeControl_V1_4Test, TheHandFollowsThePointerAndNoKeyHidesIt) {
    DemoScene demo("DemoCoins");
    ASSERT_TRUE(demo.launched);
    // Without a toggle key the helper presses both A and Q and expects the hand to stay visible.
    ExpectHandFollowsThePointer(demo, "/DemoCanvas/Hand", std::nullopt);
    EXPECT_TRUE(demo.world.faults().empty());
}

TEST(CreativeControl_V1_4Test, KeyOneWithoutADebugControlDoesNothingAndSaysSo) {
    // A bare world takes the place of the demo scene, so the component finds no DebugControl in
    // it.
    engine::World world(testing_support::TestSettings());
    world.log().SetEchoToStderr(false);
    world.CreateObject("Demo").AddComponent<CreativeControl_V1_4>();
    // The world gets the address of this input, so it has to live until the frames are stepped.
    // The press is due at time 0, before the first frame.
    engine::ScriptedInput input({engine::ScriptedEvent::KeyPress(0, engine::Key::Alpha1)});
    world.SetInputSource(&input);
    world.AdvanceFrames(2);
    int lines = 0;
    for (const auto& line : world.log().lines())
        lines += line.text.find("needs a DebugControl") != std::string::npos;
    // Two frames were stepped, so a count of one also shows that the message is not repeated.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(world.faults().empty());
}

}  // namespace
