// Tests of the shop hub: order sizes, ready lists, spawning, missing parts and new points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/island/ShopScene.h"

namespace {

using island_test::ShopScene;

// --- Spawning ---------------------------------------------------------------------------------

struct OrderSizeCase {
    // Becomes the suffix of the generated test's name through the lambda at the bottom of the
    // suite, so it must be unique among the rows and hold just letters, digits or underscores.
    const char* name;
    float drawn;
    int amount;
};

class OrderSizeTest : public ::testing::TestWithParam<OrderSizeCase> {};

// The rows around 0.8 and 0.9 pin the precision of the comparison. 0.8f widens to about
// 0.80000001, above the double 0.8, and gives 2; 0.9f widens to about 0.89999998, below 0.9, and
// still gives 2. Against float thresholds both draws would be exact ties, so a strict comparison
// would give 1 at 0.8f and a non-strict one 3 at 0.9f.
TEST_P(OrderSizeTest, DrawnValueComparedInDoublePrecisionGivesTheAmount) {
    ShopScene shop;
    CustomerPoint& point = shop.AddPoint({0, 0, 3});
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    // The size draw comes first; the three zeros serve the look, the station and the depth, in the
    // order the single-order test below queues them by hand.
    shop.QueueSpawn(GetParam().drawn, 0, 0, 0);
    shop.Step();

    // Stops the test here when nothing was spawned, since the next lines dereference the customer.
    ASSERT_TRUE(point.currentCustomer);
    EXPECT_EQ(point.currentCustomer->productAmount, GetParam().amount);
    EXPECT_EQ(point.currentCustomer->remainingAmount, GetParam().amount);
    // An empty queue shows that the spawn consumed the four queued values; a leftover would mean
    // that one draw was skipped.
    EXPECT_EQ(shop.world.random().QueuedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, OrderSizeTest,
    ::testing::Values(OrderSizeCase{"Zero", 0.0f, 1},
                      OrderSizeCase{"BelowPointEight", std::nextafter(0.8f, 0.0f), 1},
                      // The float nearest 0.8 lies above 0.8.
                      OrderSizeCase{"NearestPointEight", 0.8f, 2},
                      // The float nearest 0.9 lies below 0.9.
                      OrderSizeCase{"NearestPointNine", 0.9f, 2},
                      OrderSizeCase{"AbovePointNine", std::nextafter(0.9f, 1.0f), 3},
                      OrderSizeCase{"One", 1.0f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The amount is fixed at 1 without touching the random source, so the draws that follow shift
// forward by one compared with a normal spawn.
TEST(CustomerManagerSpawn, SingleOrderDrawsNoSizeAndDrawsLookThenStation) {
    ShopScene shop;
    shop.manager->isSingleOrder = true;
    CustomerPoint& point = shop.AddPoint({0, 0, 3});
    shop.AddStation(ProductType::Coconut, 5);
    shop.AddStation(ProductType::Milk, 5);
    shop.Start();
    // Look 0, station 1, depth: a size draw would take the look's value and fail the station's.
    shop.world.random().Queue(0);
    // Index 1 is the second station added, so the Milk check below proves that this value reached
    // the station draw. If the station took the look's 0 instead, the product would be Coconut.
    shop.world.random().Queue(1);
    shop.world.random().Queue(3.0);
    shop.Step();

    ASSERT_TRUE(point.currentCustomer);
    CustomerControl& customer = *point.currentCustomer;
    EXPECT_EQ(customer.productAmount, 1);
    EXPECT_EQ(customer.productType, ProductType::Milk);
    EXPECT_TRUE(point.isUsed);
    // Point and customer refer to each other, and the board's list holds the same object. Code
    // that changes one of these links has to keep the other two in step.
    EXPECT_EQ(customer.customerPoint, &point);
    EXPECT_EQ(customer.transform().parent(), &shop.manager->transform());
    ASSERT_EQ(shop.manager->customerList.size(), 1u);
    EXPECT_EQ(shop.manager->customerList[0], &customer);
    EXPECT_TRUE(shop.world.faults().empty());
}

// The closed parts are placed first in their arrays on purpose: the ready lists must skip them and
// keep the array order of the rest, so ready index 0 is array index 1 here.
TEST(CustomerManagerSpawn, FirstFrameFillsReadyListsInArrayOrderAndServesOnlyTheFirstPoint) {
    ShopScene shop;
    CustomerPoint& locked = shop.AddPoint({-6, 0, 3}, false);
    CustomerPoint& first = shop.AddPoint({0, 0, 3});
    CustomerPoint& second = shop.AddPoint({6, 0, 3});
    shop.AddStation(ProductType::Fish, 5, false);
    ProductionPoint& open = shop.AddStation(ProductType::Milk, 5);
    shop.Start();
    shop.Step();

    ASSERT_EQ(shop.manager->readyCustomerPoints.size(), 2u);
    EXPECT_EQ(shop.manager->readyCustomerPoints[0], &first);
    EXPECT_EQ(shop.manager->readyCustomerPoints[1], &second);
    ASSERT_EQ(shop.manager->readyProductPoints.size(), 1u);
    EXPECT_EQ(shop.manager->readyProductPoints[0], &open);
    EXPECT_TRUE(first.currentCustomer);
    // One frame spawns one customer, so the second ready point is still waiting after a single
    // step.
    EXPECT_FALSE(second.currentCustomer);
    EXPECT_FALSE(locked.currentCustomer);
}

struct MissingCase {
    const char* name;
    // True means that the part is available; each row takes away exactly one of the three, so the
    // logged reason can have just one cause.
    bool point, look, station;
    // The whole expected log text, including the path of the board's object, which tells several
    // boards apart in a log.
    const char* line;
};

class NothingToSpawnTest : public ::testing::TestWithParam<MissingCase> {};

// A missing part is an ordinary condition for the board: it logs the reason and carries on,
// without raising a fault.
TEST_P(NothingToSpawnTest, SpawnsNothingAndLogsOneLineNamingTheBoard) {
    const MissingCase& c = GetParam();
    ShopScene shop;
    CustomerPoint& point = shop.AddPoint({0, 0, 3}, c.point);
    shop.AddStation(ProductType::Fish, 5, c.station);
    if (!c.look) shop.manager->avaliableCustomers.clear();
    shop.Start();
    // Three frames, so a message repeated per frame would be counted 3 times instead of once.
    shop.Step(3);

    EXPECT_TRUE(shop.manager->customerList.empty());
    // A spawn that fails must not reserve the point, or the point would stay blocked once the
    // missing part turns up.
    EXPECT_FALSE(point.isUsed);
    EXPECT_EQ(shop.CountLines(c.line), 1);
    EXPECT_TRUE(shop.world.faults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Missing, NothingToSpawnTest,
    ::testing::Values(
        MissingCase{"NoReadyPoint", false, true, true,
                    "CustomerManager on /Shop: no ready customer point; no customer spawned"},
        MissingCase{"NoLook", true, false, true,
                    "CustomerManager on /Shop: no customer look to spawn; no customer spawned"},
        MissingCase{
            "NoReadyStation", true, true, false,
            "CustomerManager on /Shop: no ready station to order from; no customer spawned"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomerManagerSpawn, AddOneCustomerOpensTheNextLockedPointAndOnlyAddsTheLookWhenAllAreOpen) {
    ShopScene shop;
    shop.AddPoint({0, 0, 3});
    CustomerPoint& locked = shop.AddPoint({6, 0, 3}, false);
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    shop.Step();
    CustomerControl& extraLook = *shop.look;

    shop.manager->AddOneCustomer(&extraLook);
    EXPECT_TRUE(locked.gameObject().activeSelf());
    EXPECT_TRUE(locked.isUnlocked);
    ASSERT_EQ(shop.manager->readyCustomerPoints.size(), 2u);
    EXPECT_EQ(shop.manager->readyCustomerPoints[1], &locked);
    // No frame has run since the call, so AddOneCustomer itself opens the point, refreshes the
    // ready list and seats the customer before it returns.
    EXPECT_TRUE(locked.currentCustomer);
    EXPECT_EQ(shop.manager->customerList.size(), 2u);

    // No locked point is left, so this call can just extend the looks: customers and ready points
    // both stay at 2.
    shop.manager->AddOneCustomer(&extraLook);
    EXPECT_EQ(shop.manager->avaliableCustomers.size(), 3u);
    EXPECT_EQ(shop.manager->customerList.size(), 2u);
    EXPECT_EQ(shop.manager->readyCustomerPoints.size(), 2u);
}

// --- Task board -------------------------------------------------------------------------------

class TaskBoardTest : public ::testing::Test {
protected:
    // The scene has no points or stations and no frame is stepped, so the board holds just the
    // four orders posted here, at indexes 0 to 3. They share one customer and product, which shows
    // that the board does not merge equal orders.
    void SetUp() override {
        shop.Start();
        customer = &shop.world.CreateObject("Buyer").AddComponent<CustomerControl>();
        customer->productType = ProductType::Sashimi;
        for (int i = 0; i < 4; ++i) shop.manager->AddOrder(customer);
    }
    // Returns a shared pointer by value, so a task fetched here outlives its removal from the
    // board. The index is not checked and must be below tasks.size().
    std::shared_ptr<Task> At(int i) const { return shop.manager->tasks[i]; }

    ShopScene shop;
    // Bound while the fixture is constructed, so it must stay declared after shop.
    CustomerManager& board = *shop.manager;
    CustomerControl* customer = nullptr;
    // GetTask and GetNextTask write their result here as well as returning it, and the tests check
    // both.
    std::shared_ptr<Task> out;
};

TEST_F(TaskBoardTest, PostsAtTheEndAndGetTaskReturnsTheFirstUnclaimed) {
    board.AddToTakeOrder(customer);
    ASSERT_EQ(board.tasks.size(), 5u);
    EXPECT_EQ(At(0)->Tasktype, TaskType::Order);
    EXPECT_EQ(At(4)->Tasktype, TaskType::TakeOrder);
    EXPECT_EQ(At(4)->productType, ProductType::Sashimi);
    EXPECT_EQ(At(4)->Customer, customer);
    EXPECT_FALSE(At(4)->isTaken);

    EXPECT_EQ(board.GetTask(out), At(0));
    EXPECT_EQ(out, At(0));
    EXPECT_FALSE(At(0)->isTaken) << "the caller claims, not the board";
    At(0)->isTaken = true;
    // With tasks 0 and 1 claimed, the scan has to pass two entries before it reaches task 2.
    At(1)->isTaken = true;
    EXPECT_EQ(board.GetTask(out), At(2));
    for (const auto& t : board.tasks) t->isTaken = true;
    EXPECT_EQ(board.GetTask(out), nullptr);
    // A failed search clears the output, so a caller cannot go on with the task of an earlier
    // call.
    EXPECT_EQ(out, nullptr);
    board.tasks.clear();
    EXPECT_EQ(board.GetTask(out), nullptr);
}

// Task 0 stays unclaimed at first, so a scan that wrapped around or began at the front would
// return it instead of the expected result.
TEST_F(TaskBoardTest, GetNextTaskLooksOnlyAfterTheGivenTask) {
    At(2)->isTaken = true;
    EXPECT_EQ(board.GetNextTask(out, At(1)), At(3));
    EXPECT_EQ(out, At(3));
    // From the last task: none, although earlier ones are unclaimed.
    EXPECT_EQ(board.GetNextTask(out, At(3)), nullptr);
    EXPECT_EQ(out, nullptr);
    At(3)->isTaken = true;
    // Tasks 2 and 3 are both claimed now, and the scan ends there without going back to task 0.
    EXPECT_EQ(board.GetNextTask(out, At(1)), nullptr);

    // A task no longer on the board: the scan starts at the front.
    const std::shared_ptr<Task> gone = At(0);
    // The local pointer keeps the removed task alive as an argument. After the removal the former
    // task 1 is at the front and unclaimed, so it is the expected answer.
    board.RemoveCompletedTask(gone);
    EXPECT_EQ(board.GetNextTask(out, gone), At(0));
    board.tasks.clear();
    EXPECT_EQ(board.GetNextTask(out, gone), nullptr);
}

TEST_F(TaskBoardTest, RemovalKeepsTheOrderAndIgnoresAnAbsentTask) {
    // A copy of the list with the same task pointers, so the comparisons below check identity and
    // order, not contents.
    const auto before = board.tasks;
    // This task has the same type, customer and product as those on the board but is a different
    // object. Removal goes by identity, so nothing may disappear.
    board.RemoveCompletedTask(
        std::make_shared<Task>(TaskType::Order, customer, ProductType::Sashimi));
    board.RemoveCompletedTask(nullptr);
    EXPECT_EQ(board.tasks, before);

    // The other three tasks carry equal contents, yet just the given one goes and the later ones
    // move up by one place.
    board.RemoveCompletedTask(before[1]);
    ASSERT_EQ(board.tasks.size(), 3u);
    EXPECT_EQ(At(0), before[0]);
    EXPECT_EQ(At(1), before[2]);
    EXPECT_EQ(At(2), before[3]);
}

// Two open fish stations follow a closed one: the lookup must skip the closed station and then
// settle on the earlier of the open two.
TEST(CustomerManagerLookup, GetProductionPointReturnsTheFirstReadyStationOfTheProduct) {
    ShopScene shop;
    shop.AddStation(ProductType::Fish, 5, false);
    ProductionPoint& milk = shop.AddStation(ProductType::Milk, 5);
    ProductionPoint& fish = shop.AddStation(ProductType::Fish, 5);
    shop.AddStation(ProductType::Fish, 5);
    shop.Start();
    // Fills the ready list directly instead of stepping a frame, so no spawning is involved.
    shop.manager->UpdateReadyProductions();

    engine::Ref<ProductionPoint> out;
    EXPECT_EQ(shop.manager->GetProductionPoint(out, ProductType::Fish), &fish);
    EXPECT_EQ(out, &fish);
    EXPECT_EQ(shop.manager->GetProductionPoint(out, ProductType::Milk), &milk);
    EXPECT_EQ(shop.manager->GetProductionPoint(out, ProductType::Icecream), nullptr);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
