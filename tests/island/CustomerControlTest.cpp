// Tests of a customer: walking in, parking, its sides, leaving and stacking the units it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "tests/island/ShopScene.h"

namespace {

using glm::vec3;
using island_test::ShopScene;

constexpr float kNear = 1e-4f;

// Compares each axis on its own, so a failure shows which coordinate is off.
void ExpectNear(vec3 actual, vec3 expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- Walking in and parking -------------------------------------------------------------------

TEST(CustomerWalk, WalksInParksOnItsWaitPointFacingItsDirectionAndPostsOneTakeOrderTask) {
    // The customer appears 8 to one side and 4 deeper than its wait point, about 8.9 units away.
    // At speed 6 that takes roughly 1.5 seconds, well within the 10 allowed below.
    ShopScene shop;
    shop.manager->customerMovingSpeed = 6;
    shop.manager->appearDistance = 8;
    CustomerPoint& point = shop.AddPoint({2, 0, 3}, true, Direction::Left);
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    shop.QueueSpawn(0.0, 0, 0, 4.0);
    shop.Step();
    // The reference is taken only after the step, once the spawn has filled the point's current
    // customer.
    CustomerControl& customer = *point.currentCustomer;
    EXPECT_EQ(customer.navMeshAgent->speed, 6);

    ASSERT_TRUE(
        shop.RunFor(10, [&] { return customer.customerStatus == CustomerStatus::Waiting; }));
    ASSERT_EQ(shop.manager->tasks.size(), 1u);
    EXPECT_EQ(shop.manager->tasks[0]->Tasktype, TaskType::TakeOrder);
    EXPECT_EQ(shop.manager->tasks[0]->Customer, &customer);
    EXPECT_EQ(customer.animator->triggerCount("Idle"), 1);
    // The agent stays enabled but stops turning the body, which leaves the rotation free to follow
    // the point's direction.
    EXPECT_FALSE(customer.navMeshAgent->updateRotation);
    EXPECT_TRUE(customer.navMeshAgent->enabled());

    // Waiting begins before the customer has settled, so the exact place and facing are checked
    // 1.1 seconds later. Left means facing -x, and the task count is read again to show that
    // waiting posts no second task.
    shop.world.Advance(1.1);
    ExpectNear(customer.transform().position(), {2, 0, 3});
    const vec3 facing = customer.transform().forward();
    ExpectNear(facing, {-1, 0, 0});
    EXPECT_EQ(shop.manager->tasks.size(), 1u);
    EXPECT_TRUE(shop.world.faults().empty());
}

// --- The side rule and the appear and leave offsets --------------------------------------------

struct SideCase {
    const char* name;
    vec3 wait;
    bool fixedDirection;
    double sideDraw;  // < 0: no side draw
    double depthDraw;
    vec3 appear;
};

class AppearSideTest : public ::testing::TestWithParam<SideCase> {};

// Start and the first step already bring in one customer, so the one under test is the second in
// the list. For a wait point at {1, 0, 3} with side draw 0.5 and depth draw 1, x is 1 - 15 = -14
// and z is 3 + 1 = 4; a side draw just above 0.5 gives x = 1 + 15 = 16.
TEST_P(AppearSideTest, PlacesTheCustomerAppearDistanceToTheChosenSide) {
    const SideCase& c = GetParam();
    ShopScene shop;
    CustomerPoint& point = shop.AddPoint(c.wait, true, Direction::None, c.fixedDirection);
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    shop.Step();
    // Queued after the first customer has spawned, so that these draws go to the second one.
    shop.QueueSpawn(0.0, 0, 0, c.depthDraw, c.sideDraw);
    shop.manager->StartGenCustomers(&point);

    ASSERT_EQ(shop.manager->customerList.size(), 2u);
    CustomerControl& spawned = *shop.manager->customerList.back();
    EXPECT_EQ(point.currentCustomer, &spawned);
    ExpectNear(spawned.transform().position(), c.appear);
    // An empty queue shows that the spawn used exactly the draws it was given, with no side draw
    // left over.
    EXPECT_EQ(shop.world.random().QueuedCount(), 0u);
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(shop.world.faults().empty()) << shop.world.faults()[0].message;
}

// appearDistance 15; a depth draw outside the side's range would be refused by the queue.
INSTANTIATE_TEST_SUITE_P(
    Edges, AppearSideTest,
    ::testing::Values(
        SideCase{"FixedAtXZeroGoesNegative", {0, 0, 3}, true, -1, 2, {-15, 0, 5}},
        SideCase{"FixedAtPositiveXGoesPositive", {1, 0, 3}, true, -1, 10, {16, 0, 13}},
        SideCase{"FixedAtNegativeX", {-1, 0, 3}, true, -1, 0, {-16, 0, 3}},
        SideCase{"DrawOfHalfGoesNegative", {1, 0, 3}, false, 0.5, 1, {-14, 0, 4}},
        SideCase{"DrawAboveHalfGoesPositive",
                 {1, 0, 3},
                 false,
                 std::nextafter(0.5f, 1.0f),
                 1,
                 {16, 0, 4}},
        SideCase{"ZAtZeroDrawsFromMinusTen", {0, 0, 0}, true, -1, -10, {-15, 0, -10}},
        SideCase{"NegativeZDrawsFromMinusTen", {0, 0, -2}, true, -1, -3, {-15, 0, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

// A customer standing at its wait point with units owed, supplied by the one station.
class ServedCustomerTest : public ::testing::Test {
protected:
    // Must run first in each test, since the pointers below are null until then. Speed, wallet and
    // station are in place before Start, and the customer is put straight at its point, which
    // skips the walk in.
    void Build(vec3 wait, bool fixedDirection, int amount = 1) {
        point = &shop.AddPoint(wait, true, Direction::None, fixedDirection);
        station = &shop.AddStation(ProductType::Fish, 7);
        shop.manager->customerMovingSpeed = 6;
        shop.AddWallet();
        shop.Start();
        customer = &shop.SpawnStanding(*point, amount);
    }
    // Completing an order draws for the leaving customer and then for its replacement. A negative
    // leaveSide queues no side draw for the first, and replacementSideDraw is true when the point
    // has no fixed direction, because the new customer then draws a side too.
    void QueueCompletion(double leaveSide, double leaveDepth, bool replacementSideDraw) {
        shop.QueueCompletion(leaveSide, leaveDepth, replacementSideDraw);
    }

    ShopScene shop;
    CustomerPoint* point = nullptr;
    ProductionPoint* station = nullptr;
    // Valid only until the served customer has walked off and removed itself; a test that runs
    // that long needs an engine::Ref.
    CustomerControl* customer = nullptr;
};

struct LeaveCase {
    const char* name;
    vec3 wait;
    bool fixedDirection;
    double sideDraw;
    double depthDraw;
    float dx;  // leave target x relative to where the customer stands
};

class LeaveSideTest : public ServedCustomerTest, public ::testing::WithParamInterface<LeaveCase> {};

// The expected offset is twice the appear distance of 15, so a customer standing at x = 2 with
// side draw 0.5 heads for x = 2 - 30 = -28, and with a fixed direction for x = 32.
TEST_P(LeaveSideTest, WalksTwiceAppearDistanceToTheChosenSide) {
    const LeaveCase& c = GetParam();
    Build(c.wait, c.fixedDirection);
    shop.Step();
    // Read before the order completes, because the target is measured from where the customer
    // stands at that moment.
    const vec3 p = customer->transform().position();
    // The draws have to be waiting before ProductReceived, which uses them all during the call, as
    // the empty queue below confirms.
    QueueCompletion(c.sideDraw, c.depthDraw, !c.fixedDirection);
    customer->ProductReceived();

    EXPECT_EQ(customer->customerStatus, CustomerStatus::Leaving);
    EXPECT_TRUE(customer->navMeshAgent->updateRotation);
    EXPECT_EQ(shop.world.random().QueuedCount(), 0u);
    shop.Step();
    ExpectNear(customer->navMeshAgent->destination(),
               {p.x + c.dx, 0, p.z + static_cast<float>(c.depthDraw)}, 0.01f);
    EXPECT_TRUE(shop.world.faults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LeaveSideTest,
    ::testing::Values(
        LeaveCase{"FixedAtXZeroGoesNegative", {0, 0, 3}, true, -1, 4, -30},
        LeaveCase{"FixedAtPositiveX", {2, 0, 3}, true, -1, 4, 30},
        LeaveCase{"DrawOfHalfGoesNegative", {2, 0, 3}, false, 0.5, 4, -30},
        LeaveCase{"DrawAboveHalfGoesPositive", {2, 0, 3}, false, std::nextafter(0.5f, 1.0f), 4, 30},
        LeaveCase{"ZAtZeroDrawsFromMinusTen", {0, 0, 0}, true, -1, -10, -30}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Receiving units ---------------------------------------------------------------------------

class ReceiveTest : public ServedCustomerTest {
protected:
    engine::GameObject& Unit(vec3 at) {
        engine::GameObject& unit = shop.world.CreateObject("Unit");
        unit.transform().SetPosition(at);
        return unit;
    }
    // Starts the motion as a routine on the customer and returns at once; the unit lands only as
    // the world steps.
    void Deliver(engine::GameObject& unit) {
        customer->StartRoutine(customer->ReceiveProductMoveCorotine(0.5f, &unit, 2, station));
    }
};

// The landing height is settled when a motion starts, not when it ends. The first two units both
// start while the stack is 0 and land at the base, although one is counted before the other; the
// third starts at 2 and lands two heights up.
TEST_F(ReceiveTest, OverlappingMotionsLandAtOneHeightAndALaterOneTwoHeightsUp) {
    Build({0, 0, 3}, true, 3);
    shop.Step();
    const vec3 base = customer->stackingPoint->transform().position();
    engine::GameObject& a = Unit({4, 0.5f, 3});
    engine::GameObject& b = Unit({-4, 0.5f, 3});
    Deliver(a);
    // Ten steps put the first unit on its way without landing it, which the stack count of 0 after
    // the second delivery confirms.
    shop.Step(10);
    Deliver(b);
    EXPECT_EQ(customer->currentStackAmount, 0);

    // The condition runs as the world advances, so it also records the peak of the second unit's
    // path.
    float highest = 0;
    ASSERT_TRUE(shop.RunFor(2, [&] {
        highest = std::max(highest, b.transform().position().y);
        return customer->currentStackAmount == 2;
    }));
    EXPECT_GT(highest, base.y) << "the carry curve rises toward its absolute control height";
    ExpectNear(a.transform().position(), base);
    ExpectNear(b.transform().position(), base);
    // A landed unit becomes a child of the stacking point, so it moves along with the customer.
    EXPECT_EQ(a.transform().parent(), &customer->stackingPoint->transform());
    EXPECT_EQ(customer->remainingAmount, 1);
    EXPECT_EQ(customer->animator->triggerCount("CarryIdle"), 1);

    engine::GameObject& c = Unit({4, 0.5f, 3});
    // The third unit completes the order of 3, so the completion draws must be queued before it
    // lands.
    QueueCompletion(-1, 0.0, false);
    Deliver(c);
    ASSERT_TRUE(shop.RunFor(2, [&] { return customer->currentStackAmount == 3; }));
    ExpectNear(c.transform().position(), base + vec3(0, 2 * customer->stackingY, 0));
    EXPECT_EQ(customer->customerStatus, CustomerStatus::Leaving);
}

TEST_F(ReceiveTest, OneUnitOrderFiresCarryIdleAndCompletesWithoutReducingTheBubble) {
    Build({0, 0, 3}, true, 1);
    // The bubble has to show the order first, or the unchanged text checked below would prove
    // nothing.
    point->ShowOrder();
    ASSERT_EQ(point->orderBubble->orderText->text, "1");
    QueueCompletion(-1, 0.0, false);
    Deliver(Unit({3, 0.5f, 3}));
    ASSERT_TRUE(
        shop.RunFor(2, [&] { return customer->customerStatus == CustomerStatus::Leaving; }));

    EXPECT_EQ(customer->animator->triggerCount("CarryIdle"), 1);
    EXPECT_EQ(point->orderBubble->orderText->text, "1") << "BubbleReduceAmount would show 0";
    EXPECT_FALSE(point->orderBubble->bubbleObj->activeSelf());
    // The one unit pays the 7 given to the station in Build.
    EXPECT_EQ(shop.wallet->currentCoin, 7);
}

TEST_F(ReceiveTest, CompletingSpawnsThePointsNextCustomerBeforeTheServedOneMoves) {
    Build({0, 0, 3}, true, 1);
    shop.Step();
    const vec3 standing = customer->transform().position();
    QueueCompletion(-1, 0.0, false);
    customer->ProductReceived();

    // Read with no step after ProductReceived, so the replacement must have been made inside that
    // call.
    CustomerControl* next = point->currentCustomer.get();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, customer);
    EXPECT_TRUE(point->isUsed);
    // The served customer has already left the list, though it still exists and hasn't moved.
    ASSERT_EQ(shop.manager->customerList.size(), 1u);
    EXPECT_EQ(shop.manager->customerList[0], next);
    EXPECT_EQ(next->customerStatus, CustomerStatus::Enter);
    // A fixed point at x = 0 takes the negative side, so the new customer appears at 0 - 15 = -15.
    ExpectNear(next->transform().position(), {-15, 0, 3}, 0.01f);
    ExpectNear(customer->transform().position(), standing);

    // The served customer walks off and removes itself; the next one walks in meanwhile.
    engine::Ref<CustomerControl> served = customer;
    // The Ref turns false once its object is gone, which the raw pointer couldn't show. The way
    // out is 30 units at speed 6, about 5 seconds, so 20 leaves ample room.
    ASSERT_TRUE(shop.RunFor(20, [&] { return !served; }));
    EXPECT_EQ(point->currentCustomer, next);
    EXPECT_TRUE(shop.world.faults().empty());
}

}  // namespace
