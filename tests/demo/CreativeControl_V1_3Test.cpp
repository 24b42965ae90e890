// Tests of the upgrade demo: affordable buttons, stopping workers and the blown-up order.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "demo/CreativeControl_V1_3.h"
#include "effects/UIPopUpEffect.h"
#include "engine/ui/RectTransform.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"
#include "island/PlayerControl.h"
#include "tests/demo/DemoScene.h"

namespace {

class CreativeControl_V1_3Test : public ::testing::Test {
protected:
    // A failed launch cannot stop a constructor, and Get gives null for an object it does not
    // find. Each test therefore asserts demo.launched before it touches control or board.
    CreativeControl_V1_3Test() : demo("DemoUpgrade") {
        control = demo.Get<CreativeControl_V1_3>("/Demo");
        board = demo.Get<CustomerManager>("/Shop");
    }

    // Counts the Order tasks on the board for one customer, each standing for one unit still to be
    // fetched. The customer is matched by address, so a task whose customer is gone matches no
    // live one.
    int FetchesFor(const CustomerControl* customer) const {
        int n = 0;
        for (const auto& task : board->tasks)
            n += task->Customer.get() == customer && task->Tasktype == TaskType::Order;
        return n;
    }
    // Reads the list anew on each call and gives null while it is empty, so a test steps at least
    // one frame first and then asserts the result.
    CustomerControl* FirstCustomer() const {
        return board->customerList.empty() ? nullptr : board->customerList.front().get();
    }
    // Both conditions must hold: the customer's status is OrderTaken and no TakeOrder task for it
    // is left on the board. Fetch counts are compared with the amount owed only from this point
    // on.
    bool OrderPosted(const CustomerControl* c) const {
        for (const auto& task : board->tasks)
            if (task->Customer.get() == c && task->Tasktype == TaskType::TakeOrder) return false;
        return c->customerStatus == CustomerStatus::OrderTaken;
    }

    DemoScene demo;
    // Borrowed pointers into the demo's world, valid as long as the demo member is.
    CreativeControl_V1_3* control = nullptr;
    CustomerManager* board = nullptr;
};

TEST_F(CreativeControl_V1_3Test,
       KeyFourTurnsBothButtonsAffordableInOneFrameAndAPurchaseTurnsThemBack) {
    ASSERT_TRUE(demo.launched);
    // Press steps exactly one frame, so all the checks that follow hold at the end of the very
    // frame in which the key went down.
    demo.Press(engine::Key::Alpha4);
    EXPECT_EQ(control->firstButtonImage->sprite.name(), control->firstSprite_ready.name());
    EXPECT_EQ(control->secondButtonImage->sprite.name(), control->secondSprite_ready.name());
    EXPECT_EQ(control->firstPrice->colour, (engine::Colour{0, 0, 0, 1}));
    EXPECT_EQ(control->secondPrice->colour, (engine::Colour{0, 0, 0, 1}));
    EXPECT_TRUE(control->firstButtonImage->gameObject().GetComponent<UIPopUpEffect>()->enabled());
    EXPECT_TRUE(control->secondButtonImage->gameObject().GetComponent<UIPopUpEffect>()->enabled());

    demo.Press(engine::Key::Alpha3);
    EXPECT_EQ(control->firstButtonImage->sprite.name(), control->firstSprite.name());
    EXPECT_EQ(control->secondButtonImage->sprite.name(), control->secondSprite.name());
    EXPECT_EQ(control->firstPrice->colour, (engine::Colour{1, 0, 0, 1}));
    EXPECT_EQ(control->secondPrice->colour, (engine::Colour{1, 0, 0, 1}));
    EXPECT_TRUE(control->worker->activeInHierarchy());
}

TEST_F(CreativeControl_V1_3Test, QWithNoListedCustomersStillHidesTheFirstBubbleAndStopsTheWorkers) {
    ASSERT_TRUE(demo.launched);
    // Key 3 brings in the worker that Q has to stop, and the second after it gives the first
    // customer time to be listed.
    demo.Press(engine::Key::Alpha3);
    demo.world.Advance(1.0);
    ASSERT_TRUE(FirstCustomer());
    // This list is filled by key 1, which has not been pressed here, so Q has to find the bubble
    // without its help.
    ASSERT_TRUE(control->allCustomers.empty());
    OrderBubble& bubble = *FirstCustomer()->customerPoint->orderBubble;

    demo.Press(engine::Key::Q);
    EXPECT_FALSE(bubble.gameObject().activeSelf());
    EXPECT_EQ(control->playerAgent->speed, 0);
    EXPECT_FALSE(control->playerAgent->updateRotation);
    EXPECT_FALSE(control->worker->GetComponent<PlayerControl>()->enabled());
    EXPECT_TRUE(demo.world.faults().empty());
}

// The worker that Q stops mid-walk stays where it stood: its agent's dropped path is no arrival,
// so it neither slides onto its wait point nor serves from there.
TEST_F(CreativeControl_V1_3Test, QStopsAWalkingWorkerWhereItStands) {
    ASSERT_TRUE(demo.launched);
    PlayerControl& worker = *demo.Get<PlayerControl>("/Worker1");
    // More than one unit of path must remain, so the worker cannot reach its goal by itself in the
    // frame that handles Q.
    const auto walking = [&] {
        const PlayerStatus s = worker.playerStatus;
        return (s == PlayerStatus::OrderFound || s == PlayerStatus::GettingProduct ||
                s == PlayerStatus::DeliveringProduct) &&
               worker.navMeshAgent->hasPath() && worker.navMeshAgent->remainingDistance() > 1;
    };
    ASSERT_TRUE(testing_support::RunUntil(demo.world, walking, 3000));
    // An arrival would move the worker on to its next status, so an unchanged status after three
    // seconds shows that the cut path did not count as one.
    const PlayerStatus status = worker.playerStatus;

    demo.Press(engine::Key::Q);
    const glm::vec3 stoppedAt = worker.transform().position();
    demo.world.Advance(3.0);
    EXPECT_EQ(worker.playerStatus, status);
    EXPECT_LT(glm::distance(worker.transform().position(), stoppedAt), 0.05f);
}

// The first order is taken as three units and one of them has arrived: the big order then owes
// 99 and exactly 99 fetches are on the board, never more.
TEST_F(CreativeControl_V1_3Test, KeyOneNeverPutsMoreUnitsOnTheWayThanTheCustomerOwes) {
    ASSERT_TRUE(demo.launched);
    demo.Frame();
    CustomerControl* c = FirstCustomer();
    ASSERT_TRUE(c);
    // Both amounts are set before the order is taken, so the order goes onto the board as three
    // fetches.
    c->productAmount = c->remainingAmount = 3;
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return c->remainingAmount == 2; }, 3000));
    ASSERT_TRUE(OrderPosted(c));
    // One of the three units has been delivered, which leaves two fetches open. Key 1 must then
    // add 97; adding a full 99 would make 101.
    ASSERT_EQ(FetchesFor(c), 2);

    demo.Press(engine::Key::Alpha1);
    EXPECT_EQ(c->remainingAmount, 99);
    EXPECT_EQ(FetchesFor(c), 99);
    EXPECT_EQ(c->customerPoint->orderBubble->orderText->text, "99");
    ASSERT_EQ(control->allCustomers.size(), 1u);
    // The list holds the customer's navigation agent, not the customer itself.
    EXPECT_EQ(control->allCustomers.front().get(), c->navMeshAgent.get());
    for (int frame = 0; frame < 600; ++frame) {
        demo.Frame();
        // The bound is one-sided: fewer fetches than units owed is accepted, a single one too many
        // fails.
        ASSERT_LE(FetchesFor(c), c->remainingAmount) << "frame " << frame;
    }
}

TEST_F(CreativeControl_V1_3Test, KeyOneBeforeTheOrderIsPlacedLeavesTheFetchesToTheRing) {
    ASSERT_TRUE(demo.launched);
    demo.Frame();
    CustomerControl* c = FirstCustomer();
    ASSERT_TRUE(c);
    demo.Press(engine::Key::Alpha1);
    // No order stands yet, so the key changes the amount and posts nothing. Had it posted fetches
    // here, the order would later add its own 99 on top and the final count would be 198.
    EXPECT_EQ(FetchesFor(c), 0);
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return OrderPosted(c); }, 3000));
    EXPECT_EQ(FetchesFor(c), 99);
}

// Fetches beyond what a customer owes (as the order blow-up used to post) are still on their way
// when it has been served and has left: the workers drop them and carry on.
TEST_F(CreativeControl_V1_3Test, WorkersCarryingUnitsForACustomerThatLeftDropThemAndGoIdle) {
    ASSERT_TRUE(demo.launched);
    demo.Press(engine::Key::Alpha3);
    CustomerControl* c = FirstCustomer();
    ASSERT_TRUE(c);
    c->productAmount = c->remainingAmount = 1;
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return OrderPosted(c); }, 3000));
    // The customer owes a single unit and its order is already posted, so these three fetches are
    // surplus from the start.
    for (int i = 0; i < 3; ++i) board->AddOrder(c);
    // The Ref tests false once the customer is destroyed, while the raw pointer c would dangle; c
    // must not be used after the wait below.
    const engine::Ref<CustomerControl> gone = c;

    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return !gone; }, 6000));
    const auto workers = demo.world.FindComponents<PlayerControl>();
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world,
        [&] {
            // A task without a customer is a surplus fetch that no worker has cleared away yet.
            for (const auto& task : board->tasks)
                if (!task->Customer) return false;
            // A worker that still holds a unit but has lost its customer has not dropped it yet.
            for (const PlayerControl* w : workers)
                if (w->currentHoldingObj && !w->currentCustomer) return false;
            return true;
        },
        3000));
    EXPECT_TRUE(testing_support::Complaints(demo.world).empty());
}

TEST_F(CreativeControl_V1_3Test, TheHandFollowsThePointerAndAHidesAndShowsIt) {
    ASSERT_TRUE(demo.launched);
    ExpectHandFollowsThePointer(demo, "/DemoCanvas/Hand", engine::Key::A);
    EXPECT_TRUE(demo.world.faults().empty());
}

// The buttons' own scale routines step at each physics step and stop at the last step whose
// elapsed time is still short of their length, with no final snap.
TEST_F(CreativeControl_V1_3Test, PointerEnterExitAndClickScaleTheButtonWithoutAFinalSnap) {
    ASSERT_TRUE(demo.launched);
    engine::Transform& button = demo.world.Find("/DemoCanvas/SpeedButton")->transform();
    // The centre is taken before any hover changes the button's scale.
    const glm::vec2 over =
        demo.Get<engine::RectTransform>("/DemoCanvas/SpeedButton")->ScreenRect().centre();
    const glm::vec2 away{540, 1300};
    // Walks the same steps as a routine of this length and gives the progress, from 0 to 1, of the
    // last one. With a step of 0.02 s and a length of 0.05 s the steps fall at 0, 0.02 and 0.04,
    // so the result is 0.8.
    const auto lastStep = [&](float length) {
        float last = 0;
        for (float e = 0; e < length; e += demo.world.time().fixedDeltaTime()) last = e;
        return last / length;
    };
    const auto towards = [](float from, float to, float progress) {
        return from + (to - from) * progress;
    };
    const auto scale = [&] { return button.localScale().x; };
    demo.Frame();
    ASSERT_EQ(scale(), 1.0f);

    demo.PointerMove(over);
    demo.world.Advance(1.0);
    const float entered = towards(1.0f, 1.1f, lastStep(0.3f));
    EXPECT_NEAR(scale(), entered, 1e-5f);

    demo.PointerDown(over);
    demo.PointerUp();
    demo.world.Advance(1.0);
    // The click starts from 0.9 whatever the hover scale was: 0.9 + 0.1 * 0.8 = 0.98.
    const float clicked = towards(0.9f, 1.0f, lastStep(0.05f));
    EXPECT_NEAR(scale(), clicked, 1e-5f) << "squashed to 0.9, then back toward 1";
    EXPECT_LT(scale(), 0.99f) << "its last step is at 0.04 s of 0.05";

    demo.PointerMove(away);
    demo.world.Advance(1.0);
    // The exit routine starts from the scale it finds, here the one the click left behind, not
    // from the full hover scale.
    const float left = towards(clicked, 1.0f, lastStep(0.1f));
    EXPECT_NEAR(scale(), left, 1e-5f);

    // A quick pass over the button: the enter routine outlasts the exit one and has the last word.
    demo.PointerMove(over);
    demo.PointerMove(away);
    demo.world.Advance(1.0);
    // The expected value starts from the scale at the moment of entry, so what the exit routine
    // wrote in between leaves no trace.
    EXPECT_NEAR(scale(), towards(left, 1.1f, lastStep(0.3f)), 1e-5f);
    EXPECT_EQ(button.localScale(), glm::vec3(scale()));
    EXPECT_TRUE(demo.world.faults().empty());
}

TEST_F(CreativeControl_V1_3Test, KeysOneAndQWithNoCustomerDoNothingAndSaySo) {
    ASSERT_TRUE(demo.launched);
    demo.Frame();
    // Emptying the list is enough to reach the case without a customer; the tasks and the agent's
    // speed are read afterwards as the values to keep.
    board->customerList.clear();
    const std::size_t tasks = board->tasks.size();
    const float speed = control->playerAgent->speed;

    demo.Press(engine::Key::Alpha1);
    demo.Press(engine::Key::Q);
    EXPECT_EQ(board->tasks.size(), tasks);
    EXPECT_EQ(control->playerAgent->speed, speed);
    EXPECT_EQ(demo.LogCount("key 1 needs a customer"), 1);
    EXPECT_EQ(demo.LogCount("key Q needs a customer"), 1);
    EXPECT_TRUE(demo.world.faults().empty());
}

}  // namespace
