// Tests of a customer's mood icons: chances, intervals, the icon after the order, templates.
#include <gtest/gtest.h>

#include <cmath>

#include "island/RandomEmoji.h"
#include "tests/island/ShopScene.h"

namespace {

using island_test::ShopScene;

// A customer that stands still (its order is taken), with the board's icon templates.
class CustomerMoodTest : public ::testing::Test {
protected:
    // This customer is not spawned by the board, so the links that the mood code uses are set by
    // hand: the board for the icon templates and a child object as the place where icons appear.
    CustomerMoodTest() {
        shop.Start();
        engine::GameObject& object = shop.world.CreateObject("Buyer");
        customer = &object.AddComponent<CustomerControl>();
        customer->customerStatus = CustomerStatus::OrderTaken;
        customer->customerManager = shop.manager;
        customer->emojiTransform = &shop.world.CreateObject("EmojiSpot", &object.transform());
    }
    int Icons() const { return ShopScene::ChildCount(*customer->emojiTransform); }
    // Starts the coroutine directly, so the first value drawn afterwards is its first wait.
    void StartCycle() { customer->StartRoutine(customer->BadEmojiCoro()); }

    ShopScene shop;
    CustomerControl* customer = nullptr;
};

struct ChanceCase {
    const char* name;
    float chance;
    float drawn;
    bool shows;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class BadChanceTest : public CustomerMoodTest, public ::testing::WithParamInterface<ChanceCase> {};

// The comparison includes equality, so a chance of 0 still shows an icon when the draw is exactly
// 0. The rows at 0.4 differ by one float step and fix the edge from both sides.
TEST_P(BadChanceTest, AWakeUpShowsAnUnhappyIconWhenTheDrawIsAtMostTheChance) {
    customer->emojiBadChance = GetParam().chance;
    shop.world.random().Queue(2.0);  // first wait
    shop.world.random().Queue(GetParam().drawn);
    StartCycle();
    shop.world.Advance(1.9);
    EXPECT_EQ(Icons(), 0);
    // 1.9 + 0.2 = 2.1 seconds, just past the queued wait of 2.
    shop.world.Advance(0.2);
    ASSERT_EQ(Icons(), GetParam().shows ? 1 : 0);
    if (GetParam().shows) {
        const engine::Transform& icon = customer->emojiTransform->transform().child(0);
        EXPECT_EQ(icon.gameObject().name(), "Sad");
        EXPECT_EQ(icon.localPosition(), glm::vec3(0));
        // An unhappy icon is not recorded in currentEmoji.
        EXPECT_FALSE(customer->currentEmoji);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, BadChanceTest,
                         ::testing::Values(ChanceCase{"ChanceZeroDrawZero", 0.0f, 0.0f, true},
                                           ChanceCase{"ChanceOneDrawOne", 1.0f, 1.0f, true},
                                           ChanceCase{"DrawEqualToChance", 0.4f, 0.4f, true},
                                           ChanceCase{"DrawJustAbove", 0.4f,
                                                      std::nextafter(0.4f, 1.0f), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Equal limits make each wait exactly 3 seconds and a chance of 1 lets each draw pass, so no
// values need queuing. Icons appear at 3 and 6 seconds. At 6.05 both are visible; at 8.05 the
// first has gone (3 + 5 = 8) and the third is not due until 9.
TEST_F(CustomerMoodTest, IntervalsAreDrawnBetweenMinAndMaxAndIconsVanishAfterFiveSeconds) {
    customer->badMin = 3;
    customer->badMax = 3;
    customer->emojiBadChance = 1;
    StartCycle();
    shop.world.Advance(3.05);
    EXPECT_EQ(Icons(), 1);
    shop.world.Advance(3.0);
    EXPECT_EQ(Icons(), 2) << "icons shown less than 5 s apart overlap";
    shop.world.Advance(2.0);
    EXPECT_EQ(Icons(), 1);
}

// Completion clears the flag but does not cancel the wait already running. That wait began at 0
// and ends at 2 seconds, so the wake-up falls within the advance from 0.5 to 2.1 and can still
// show an icon.
TEST_F(CustomerMoodTest, TheWakeUpAfterCompletionMayStillShowOneIconThenTheCycleEnds) {
    customer->badMin = 2;
    customer->badMax = 2;
    StartCycle();
    shop.world.Advance(0.5);
    shop.world.random().Queue(1.0);  // the happy draw: above the chance, no icon
    customer->ShowGoodEmoji();
    EXPECT_FALSE(customer->shouldShowBadEmoji);
    EXPECT_EQ(Icons(), 0);

    shop.world.random().Queue(0.0);  // the wake-up's draw
    shop.world.Advance(1.6);
    EXPECT_EQ(Icons(), 1);
    // A probe: a further wake-up would consume this value. The advance to 8.1 seconds covers
    // several more 2-second waits and also outlasts the icon shown at 2, which ends at 7.
    shop.world.random().Queue(0.0);
    shop.world.Advance(6);
    EXPECT_EQ(shop.world.random().QueuedCount(), 1u)
        << "no wake-up after the one following completion";
    EXPECT_EQ(Icons(), 0);
}

TEST_F(CustomerMoodTest, AHappyDrawEqualToTheChanceShowsTheIconAndReplacesAnAuthoredOne) {
    engine::GameObject& authored =
        shop.world.CreateObject("Authored", &customer->emojiTransform->transform());
    customer->currentEmoji = &authored;
    shop.world.random().Queue(customer->emojiHappyChance);
    customer->ShowGoodEmoji();
    shop.Step();
    EXPECT_FALSE(customer->currentEmoji);
    // A count of one proves that the authored icon was removed, since it was a child of the same
    // spot.
    ASSERT_EQ(Icons(), 1);
    EXPECT_EQ(customer->emojiTransform->transform().child(0).gameObject().name(), "Happy");

    // One float step above the chance: no new icon is added, and the happy one already showing
    // stays.
    shop.world.random().Queue(std::nextafter(customer->emojiHappyChance, 1.0f));
    customer->ShowGoodEmoji();
    EXPECT_EQ(Icons(), 1);
}

TEST(RandomEmojiTest, TakesTheCustomersIconSpotAndStartsTheCycleOnlyWhenAsked) {
    for (bool startWithBadEmo : {true, false}) {
        ShopScene shop;
        shop.Start();
        engine::GameObject& object = shop.world.CreateObject("DemoBuyer");
        auto& customer = object.AddComponent<CustomerControl>();
        customer.customerStatus = CustomerStatus::OrderTaken;
        customer.emojiTransform = &shop.world.CreateObject("EmojiSpot", &object.transform());
        auto& mood = object.AddComponent<RandomEmoji>();
        mood.customerManager = shop.manager;
        mood.startWithBadEmo = startWithBadEmo;
        // Equal limits and a chance of 1 make the first icon certain at 1 second; the next would
        // come at 2, so the 1.1 seconds below allow exactly one.
        mood.badMin = mood.badMax = 1;
        mood.emojiBadChance = 1;
        // The first frame is where the component picks up the customer's icon spot, which the test
        // did not assign to it.
        shop.Step();
        EXPECT_EQ(mood.emojiTransform, customer.emojiTransform);
        shop.world.Advance(1.1);
        EXPECT_EQ(ShopScene::ChildCount(*customer.emojiTransform), startWithBadEmo ? 1 : 0);
    }
}

}  // namespace
