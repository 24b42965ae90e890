// The stress islands run far beyond a real level's sizes: 200 customers converging at once, 50
// workers sharing 32 slots, a 10,000-unit order and a board of 100,000 tasks. Each must keep the
// shop's rules and log no fault or warning while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "bench/stress/StressShop.h"
#include "island/PlayerControl.h"
#include "production/GetProductPoint.h"
#include "tests/support/TestWorld.h"

namespace {

// Neither a point with two customers nor a task or slot held by two busy workers (an idle worker
// holds nothing, whatever task it last looked at).
void ExpectNothingHeldTwice(StressShop& s) {
    for (const auto& point : s.shop().customerPoints) {
        int waiting = 0;
        for (const CustomerControl* c : s.world().FindComponents<CustomerControl>())
            waiting += c->customerPoint == point && c->customerStatus != CustomerStatus::Leaving;
        EXPECT_LE(waiting, 1) << point->gameObject().path();
    }
    std::vector<const Task*> tasks;
    std::vector<const GetProductPoint*> slots;
    for (const PlayerControl* w : s.world().FindComponents<PlayerControl>()) {
        if (w->playerStatus == PlayerStatus::Idle) continue;
        if (w->currentTask) tasks.push_back(w->currentTask.get());
        if (w->playerStatus == PlayerStatus::GettingProduct ||
            w->playerStatus == PlayerStatus::WaitingProduct)
            slots.push_back(w->currentGetProductPoint.get());
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
        for (std::size_t j = i + 1; j < tasks.size(); ++j)
            EXPECT_NE(tasks[i], tasks[j]) << "a task held twice";
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (std::size_t j = i + 1; j < slots.size(); ++j)
            EXPECT_NE(slots[i], slots[j]) << "a slot held twice";
}

TEST(StressScenesTest, TwoHundredCustomersConvergeOnOneIsland) {
    StressShop s(ISLAND_ASSET_DIR, "StressCrowd");
    ASSERT_TRUE(s.started());
    s.FillEveryPoint();
    EXPECT_EQ(s.shop().customerList.size(), 200u);
    s.Play(6);

    int arrived = 0;
    for (const auto& c : s.shop().customerList)
        arrived += c && c->customerStatus != CustomerStatus::Enter;
    EXPECT_GE(arrived, 150) << "customers reach their points through the crowd";
    EXPECT_GT(s.shop().tasks.size(), 0u);
    ExpectNothingHeldTwice(s);
    EXPECT_EQ(testing_support::Complaints(s.world()), std::vector<std::string>{});
}

TEST(StressScenesTest, FiftyWorkersShareTwentySlotsAndKeepServing) {
    StressShop s(ISLAND_ASSET_DIR, "StressWorkers");
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.world().FindComponents<PlayerControl>().size(), 50u);
    s.FillEveryPoint();

    // A served customer takes seconds to walk off, so looking twice a second sees every one.
    std::vector<engine::Ref<CustomerControl>> served;
    for (int look = 0; look < 30 * 2; ++look) {
        s.Step(30);
        for (CustomerControl* c : s.world().FindComponents<CustomerControl>()) {
            if (c->customerStatus != CustomerStatus::Leaving) continue;
            if (std::none_of(served.begin(), served.end(),
                             [c](const auto& r) { return r.get() == c; }))
                served.emplace_back(c);
        }
    }
    EXPECT_GE(served.size(), 10u) << "customers served in 30 game seconds";
    ExpectNothingHeldTwice(s);
    EXPECT_EQ(testing_support::Complaints(s.world()), std::vector<std::string>{});
}

// One customer's order of `units` lands on the board when it is taken, and the workers then
// deliver from it without faulting.
struct HugeOrder {
    const char* scene;
    int units;
};

class StressOrderTest : public ::testing::TestWithParam<HugeOrder> {};

TEST_P(StressOrderTest, AHugeOrderIsPostedAndServedFrom) {
    StressShop s(ISLAND_ASSET_DIR, GetParam().scene);
    ASSERT_TRUE(s.started());
    s.FillEveryPoint();
    CustomerControl* customer = s.OrderFromFirstCustomer(GetParam().units);
    ASSERT_NE(customer, nullptr);
    const auto units = static_cast<std::size_t>(GetParam().units);
    ASSERT_TRUE(s.PlayUntilBoardHolds(units, 30)) << "the order was taken and every unit posted";
    // The other points' earlier tasks come first on the board; the huge order is served after them.
    const engine::Ref<CustomerControl> huge(customer);
    for (int frame = 0; frame < 60 * 60 && huge && huge->remainingAmount == GetParam().units;
         ++frame)
        s.Step();

    ASSERT_TRUE(huge);
    EXPECT_LT(customer->remainingAmount, GetParam().units)
        << "units are delivered from the huge order";
    EXPECT_EQ(customer->customerStatus, CustomerStatus::OrderTaken);
    ExpectNothingHeldTwice(s);
    EXPECT_EQ(testing_support::Complaints(s.world()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, StressOrderTest,
                         ::testing::Values(HugeOrder{"StressBigOrder", 10000},
                                           HugeOrder{"StressBoard", 100000}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
