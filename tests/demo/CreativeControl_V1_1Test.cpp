#include "demo/CreativeControl_V1_1.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/demo/DemoScene.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"

namespace {

int TasksFor(const CustomerManager& board, const CustomerControl* customer, TaskType kind) {
    int n = 0;
    for (const auto& task : board.tasks) n += task->Customer.get() == customer && task->Tasktype == kind;
    return n;
}

TEST(CreativeControl_V1_1Test, KeyTwoLinesTwelveUpInTwoRowsOfFiveAndOneOfTwoAndTheFirstOrdersNinetyNine) {
    DemoScene demo("DemoQueue");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_1>("/Demo");
    auto& board = *demo.Get<CustomerManager>("/Shop");
    ASSERT_EQ(control.numOfCustomer, 12);

    demo.Press(engine::Key::Alpha2);
    ASSERT_TRUE(testing_support::RunUntil(demo.world, [&] { return control.AddedCustomers.size() == 12; }, 1000));

    const glm::vec3 start = demo.world.Find("/GridStart")->transform().position();
    std::map<int, int> perRow;
    for (std::size_t i = 0; i < control.AddedCustomers.size(); ++i) {
        const glm::vec3 to = control.AddedCustomers[i]->navMeshAgent->destination() - start;
        const int column = static_cast<int>(std::lround(to.x / control.posGapX));
        const int row = static_cast<int>(std::lround(to.z / control.posGapZ));
        EXPECT_EQ(column, static_cast<int>(i % 5)) << "customer " << i;
        EXPECT_EQ(row, static_cast<int>(i / 5)) << "customer " << i;
        ++perRow[row];
    }
    EXPECT_EQ(perRow, (std::map<int, int>{{0, 5}, {1, 5}, {2, 2}}));

    CustomerPoint& point0 = *board.customerPoints.front();
    const CustomerControl* first = control.AddedCustomers.front().get();
    ASSERT_TRUE(testing_support::RunUntil(demo.world, [&] { return point0.currentCustomer.get() == first; }, 2000));
    EXPECT_EQ(first->customerPoint.get(), &point0);
    ASSERT_TRUE(point0.orderBubble);
    EXPECT_EQ(point0.orderBubble->currentCustomer.get(), first);
    EXPECT_EQ(TasksFor(board, first, TaskType::Order), 99);
    // Demo customers place no order of their own: no order-taking task for any of them.
    for (const auto& customer : control.AddedCustomers)
        EXPECT_EQ(TasksFor(board, customer.get(), TaskType::TakeOrder), 0);
    EXPECT_TRUE(testing_support::Complaints(demo.world).empty());
}

}  // namespace
