// Tests of a customer point: each unit paid at its moment's price, late units, rings, piers.
#include <gtest/gtest.h>

#include "economy/MoneyEarnedEffect.h"
#include "engine/render/ParticleEffect.h"
#include "tests/island/ShopScene.h"

namespace {

using island_test::ShopScene;

class CustomerPointTest : public ::testing::Test {
protected:
    // Point, station, wallet and effects are put in place before Start, and the customer is seated
    // afterwards, because it needs a running shop with a station to order from.
    void Build(int amount) {
        point = &shop.AddPoint({0, 0, 3});
        station = &shop.AddStation(ProductType::Milk, 10);
        shop.AddWallet();
        AddEffects();
        shop.Start();
        customer = &shop.SpawnStanding(*point, amount);
    }
    void AddEffects() {
        engine::GameObject& label = shop.world.CreateObject("Label");
        label.AddComponent<MoneyEarnedEffect>().amountText =
            &label.AddComponent<engine::WorldText>();
        // The label is a template that stays hidden; the labels counted in the tests are copies
        // placed under moneyEffectTransform.
        label.SetActive(false);
        point->moneyEarnedEffectObj = &label;
        point->moneyEffectTransform = &shop.world.CreateObject("Labels");
        engine::GameObject& burst = shop.world.CreateObject("CoinBurst");
        // A position away from the origin, so the later check can tell a burst placed like its
        // template from one left at the default place.
        burst.transform().SetPosition({1, 2, 3});
        point->coinEffectObj = &burst.AddComponent<engine::ParticleEffect>();
        // With automatic play off, a burst found playing must have been started by the payment.
        point->coinEffectObj->playOnAwake = false;
    }

    ShopScene shop;
    CustomerPoint* point = nullptr;
    ProductionPoint* station = nullptr;
    CustomerControl* customer = nullptr;
};

// The price is read when a unit arrives, not when the order is placed. The first unit pays 10,
// then the price rises to 25, so the wallet goes 10, 35, 60 with an order that was posted at the
// old price.
TEST_F(CustomerPointTest, EachUnitPaysTheStationsPriceOfThatMomentAndTheLastFreesThePoint) {
    Build(3);
    shop.manager->customerMovingSpeed = 6;
    point->orderBubble->productSprites = {engine::SpriteRef{"coconut", {}},
                                          engine::SpriteRef{"fish", {}},
                                          engine::SpriteRef{"milk", {}}};
    point->ShowOrder();
    EXPECT_EQ(point->orderBubble->spriteRenderer->sprite.name(), "milk");
    EXPECT_EQ(point->orderBubble->orderText->text, "3");
    EXPECT_TRUE(point->orderBubble->bubbleObj->activeSelf());
    // The order is posted as one task per unit, not as one task with an amount.
    EXPECT_EQ(shop.manager->tasks.size(), 3u);

    customer->ProductReceived();
    EXPECT_EQ(point->orderBubble->orderText->text, "2");
    station->productPrice = 25;
    customer->ProductReceived();
    EXPECT_EQ(point->orderBubble->orderText->text, "1");
    EXPECT_EQ(shop.wallet->currentCoin, 35);
    engine::GameObject& labels = *point->moneyEffectTransform;
    ASSERT_EQ(ShopScene::ChildCount(labels), 2);
    // The second child is the label of the second unit; it shows what was paid for that unit, not
    // the running total.
    EXPECT_EQ(labels.transform()
                  .child(1)
                  .gameObject()
                  .GetComponent<MoneyEarnedEffect>()
                  ->amountText->text,
              "25");

    // The last unit completes the order and seats the next customer within the same call, so the
    // random values for that must be queued beforehand.
    shop.QueueCompletion();
    customer->ProductReceived();
    EXPECT_EQ(shop.wallet->currentCoin, 60);
    EXPECT_FALSE(point->orderBubble->bubbleObj->activeSelf());
    // The hidden bubble still refers to the leaving customer, so its reference cannot be used to
    // find out who holds the point now.
    EXPECT_EQ(point->orderBubble->currentCustomer, customer);
    EXPECT_NE(point->currentCustomer, customer) << "the next customer holds the point";
    EXPECT_TRUE(point->isUsed);

    // Three bursts at the burst's own place, under the point's parent (the scene root here).
    int bursts = 0;
    // The template is a scene root with the same name as its copies, so it is excluded by address;
    // otherwise the count would be 4.
    for (engine::GameObject* root : shop.world.roots())
        if (root->name() == "CoinBurst" && root != &point->coinEffectObj->gameObject()) {
            ++bursts;
            EXPECT_TRUE(root->GetComponent<engine::ParticleEffect>()->isPlaying());
            EXPECT_EQ(root->transform().position(), glm::vec3(1, 2, 3));
        }
    EXPECT_EQ(bursts, 3);
    shop.world.Advance(3.1);
    EXPECT_EQ(ShopScene::ChildCount(labels), 0);
}

// Units can arrive after completion, when the point already belongs to someone else. Both customer
// and point must recognise the stale call, or the next customer would lose units or the wallet
// would be paid twice.
TEST_F(CustomerPointTest, ALateUnitForALeavingCustomerPaysNothingAndLeavesTheNextCustomerAlone) {
    Build(1);
    shop.QueueCompletion();
    customer->ProductReceived();
    CustomerControl* next = point->currentCustomer.get();
    ASSERT_NE(next, nullptr);
    // Taken after the regular completion, so the one unit that was rightly paid is part of the
    // baseline.
    const std::int64_t paid = shop.wallet->currentCoin;
    const std::size_t live = shop.manager->customerList.size();

    // A worker's unit lands after the order was complete, twice.
    customer->ProductReceived();
    // The second late unit, together with the two completion calls after it, checks that repeated
    // stale calls add neither coins nor log lines.
    customer->ProductReceived();
    customer->OrderCompleted();
    shop.manager->OrderCompleted(customer);
    // The point's own operations while the next customer has received nothing.
    point->BubbleReduceAmount();
    // The customer now at the point still has units outstanding, so completing here must not free
    // the point.
    point->OrderCompleted();

    EXPECT_EQ(shop.wallet->currentCoin, paid);
    EXPECT_EQ(point->currentCustomer, next);
    EXPECT_TRUE(point->isUsed);
    EXPECT_EQ(shop.manager->customerList.size(), live);
    // The remaining amount stops at zero and does not turn negative with the late units.
    EXPECT_EQ(customer->remainingAmount, 0);
    // Several stale calls, one line: the customer reports the first and stays quiet afterwards.
    // The point does the same for its two calls.
    EXPECT_EQ(shop.CountLines("CustomerControl on /Shop/Customer"), 1);
    EXPECT_EQ(shop.CountLines("CustomerPoint on /Point0"), 1);
    EXPECT_TRUE(shop.world.faults().empty());
}

TEST(CustomerPointSetup, RingTakesTheWaitingTimeAtCreationAndPiersShowOnlyWithWithPier) {
    for (bool withPier : {true, false}) {
        ShopScene shop;
        CustomerPoint& point = shop.AddPoint({0, 0, 3});
        point.orderWaitingTime = 1.5f;
        point.withPier = withPier;
        engine::GameObject& pier = shop.world.CreateObject("Pier");
        // Inactive at first in both rounds, so an active pier can be credited to the point.
        pier.SetActive(false);
        point.piers = {&pier};
        shop.AddStation(ProductType::Fish, 5);
        shop.Start();
        // Changed after Start but before the first frame. The ring keeps 1.5, so it copied the
        // time when it was created and does not follow later changes to the point.
        point.orderWaitingTime = 9;
        shop.Step();

        EXPECT_EQ(point.progressCircle->customerPoint, &point);
        EXPECT_EQ(point.progressCircle->fillingDuration, 1.5f);
        EXPECT_EQ(point.progressCircle->progressCircleSection,
                  ProgressCircleSection::CustomerPoint);
        EXPECT_EQ(pier.activeSelf(), withPier);
    }
}

TEST(OrderBubbleTest, WithIsDynamicClearTheAuthoredPictureStays) {
    ShopScene shop;
    CustomerPoint& point = shop.AddPoint({0, 0, 3});
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    shop.Step();
    OrderBubble& bubble = *point.orderBubble;
    bubble.isDynamic = false;
    // The list does contain a fish picture, so a bubble that chose by product would have something
    // to replace the authored one with.
    bubble.productSprites = {engine::SpriteRef{"coconut", {}}, engine::SpriteRef{"fish", {}}};
    bubble.spriteRenderer->sprite = engine::SpriteRef{"authored", {}};
    bubble.ShowBubble(point.currentCustomer);
    EXPECT_EQ(bubble.spriteRenderer->sprite.name(), "authored");
    // The order size is not fixed by this test, so the text is compared with the customer's own
    // amount. It is updated even though the picture is not.
    EXPECT_EQ(bubble.orderText->text, std::to_string(point.currentCustomer->productAmount));
}

}  // namespace
