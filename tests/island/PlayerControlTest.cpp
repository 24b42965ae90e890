// Tests of the workers: serving in parallel, giving tasks back, destroyed customers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "economy/MoneyManager.h"
#include "engine/nav/NavArea.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/PlayerControl.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kSceneDir = ISLAND_FIXTURE_DIR "/island/worker";

// A small shop on a 40 x 40 m floor (tests/fixtures/island/worker/WorkerScene.json): one customer
// point at z 6, one bought Fish station at z −6 selling at 10 coins with three ready slots
// (0.5 s each), a wallet, and three workers with real navigation agents (speed 4); Worker3 is
// authored unhired (inactive), as a worker behind a crate is.
class PlayerControlTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    CustomerManager* manager = nullptr;
    CustomerPoint* point = nullptr;
    ProductionPoint* station = nullptr;
    MoneyManager* wallet = nullptr;

    // Builds the scene with the first `workers` workers hired; no frame is stepped.
    void Load(int workers, bool singleOrder) {
        world.SetPrefs(std::make_unique<engine::MemoryPrefsStore>(
            world.log(),
            engine::PrefsStore::Values{{"station", 1}, {"slot1", 2}, {"slot2", 2}, {"slot3", 2}}));
        std::ifstream file(std::string(kSceneDir) + "/WorkerScene.json");
        std::stringstream text;
        text << file.rdbuf();
        const engine::SceneReadResult read =
            engine::ReadSceneText(kSceneDir, text.str(), "WorkerScene.json");
        if (!read.problems.empty())
            throw std::runtime_error("WorkerScene.json: " + read.problems.front());
        engine::BuildScene(world, *read.data);

        manager = world.Find("/Shop")->GetComponent<CustomerManager>();
        manager->isSingleOrder = singleOrder;
        point = world.Find("/Shop/Point")->GetComponent<CustomerPoint>();
        station = world.Find("/Station")->GetComponent<ProductionPoint>();
        wallet = world.Find("/GameManager")->GetComponent<MoneyManager>();
        for (int i = 1; i <= 3; ++i)
            world.Find("/Worker" + std::to_string(i))->SetActive(i <= workers);
    }

    PlayerControl& Worker(int i) {
        return *world.Find("/Worker" + std::to_string(i))->GetComponent<PlayerControl>();
    }
    GetProductPoint& Slot(int i) {
        return *world.Find("/Station/Slot" + std::to_string(i))->GetComponent<GetProductPoint>();
    }
    void Frame() { world.Step(world.time().fixedStep()); }
    // A fault caught by the engine's guard (a missing reference, say) fails the test.
    void TearDown() override {
        for (const engine::FaultRecord& fault : world.faults())
            ADD_FAILURE() << fault.behaviour << " on " << fault.objectPath << " in " << fault.hook
                          << ": " << fault.message;
    }
    bool RunUntil(const std::function<bool()>& done) {
        return testing_support::RunUntil(world, done, 5000);
    }

    // The first customer, spawned on the first frame; the workers then sleep for 0.1 s, so a
    // test may drive one of them by hand without its loop interfering.
    CustomerControl& FirstFrameWithAllSlotsHeld() {
        Frame();
        for (int i = 1; i <= 3; ++i) Slot(i).isUsed = true;
        return *manager->customerList.at(0);
    }

    bool OnBoard(const std::shared_ptr<Task>& task) const {
        return std::find(manager->tasks.begin(), manager->tasks.end(), task) !=
               manager->tasks.end();
    }
    int OrderTasksFor(const CustomerControl* customer) const {
        return static_cast<int>(
            std::count_if(manager->tasks.begin(), manager->tasks.end(), [&](const auto& t) {
                return t->Tasktype == TaskType::Order && t->Customer.get() == customer;
            }));
    }
    bool AllSlotsFree() { return !Slot(1).isUsed && !Slot(2).isUsed && !Slot(3).isUsed; }
};

TEST_F(PlayerControlTest,
       ThreeWorkersServeAThreeUnitOrderInParallelEachUnitPaidAtTheStationsCurrentPrice) {
    Load(3, false);
    world.random().Queue(0.95);  // the first customer orders three units
    std::vector<std::int64_t> payments;
    std::int64_t balance = wallet->currentCoin;
    const engine::Subscription recording =
        wallet->onCoinUpdate.Subscribe([&](std::int64_t after, bool) {
            payments.push_back(after - balance);
            balance = after;
            station->productPrice =
                25;  // a price rise after the first unit reaches only the later ones
        });
    Frame();
    CustomerControl* served = manager->customerList.at(0).get();
    ASSERT_EQ(served->productAmount, 3);

    ASSERT_TRUE(RunUntil([&] { return payments.size() == 3; }));
    EXPECT_EQ(payments, (std::vector<std::int64_t>{10, 25, 25}));
    EXPECT_EQ(served->currentStackAmount, 3);
    EXPECT_EQ(served->customerStatus, CustomerStatus::Leaving);
    EXPECT_TRUE(point->isUsed);
    EXPECT_NE(point->currentCustomer.get(), served);
    EXPECT_TRUE(AllSlotsFree());

    Frame();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Each worker carried exactly one of the three units.
        EXPECT_EQ(Worker(i).animator->triggerCount("CarryWalk"), 1);
        EXPECT_EQ(Worker(i).playerStatus, PlayerStatus::Idle);
        EXPECT_FALSE(Worker(i).currentHoldingObj);
        EXPECT_EQ(Worker(i).stackingPoint->transform().childCount(), 0u);
    }
    EXPECT_TRUE(manager->tasks.empty());
}

TEST_F(PlayerControlTest,
       AStationWithEveryReadySlotHeldMakesTheWorkerGiveTheTaskBackAndTakeTheNext) {
    Load(2, true);
    CustomerControl& customer = FirstFrameWithAllSlotsHeld();
    manager->AddOrder(&customer);
    manager->AddToTakeOrder(&customer);
    const std::shared_ptr<Task> order = manager->tasks[0];
    const std::shared_ptr<Task> takeOrder = manager->tasks[1];

    Worker(1).LookForTask();
    EXPECT_FALSE(order->isTaken);
    EXPECT_TRUE(takeOrder->isTaken);
    EXPECT_EQ(Worker(1).currentTask, takeOrder);
    EXPECT_EQ(Worker(1).playerStatus, PlayerStatus::OrderFound);
    EXPECT_EQ(customer.currentPlayer.get(), &Worker(1));
    for (int i = 1; i <= 3; ++i) EXPECT_NE(Slot(i).currentPlayer.get(), &Worker(1));

    // The given-back task is first in line again once a slot frees.
    Slot(2).isUsed = false;
    Worker(2).LookForTask();
    EXPECT_EQ(Worker(2).currentTask, order);
    EXPECT_TRUE(order->isTaken);
    EXPECT_EQ(Worker(2).playerStatus, PlayerStatus::GettingProduct);
    EXPECT_EQ(Worker(2).currentGetProductPoint.get(), &Slot(2));
    EXPECT_EQ(Slot(2).currentPlayer.get(), &Worker(2));
    EXPECT_TRUE(Slot(2).isUsed);
}

TEST_F(PlayerControlTest, GivingTasksBackWalksAHundredThousandTaskBoardInOnePassWithoutRecursion) {
    Load(1, true);
    CustomerControl& customer = FirstFrameWithAllSlotsHeld();
    constexpr int kTasks = 100000;
    for (int i = 0; i < kTasks; ++i) manager->AddOrder(&customer);
    manager->AddToTakeOrder(&customer);

    Worker(1).LookForTask();
    EXPECT_EQ(Worker(1).currentTask, manager->tasks.back());
    EXPECT_EQ(Worker(1).playerStatus, PlayerStatus::OrderFound);
    const auto taken = [](const auto& t) { return t->isTaken; };
    EXPECT_TRUE(std::none_of(manager->tasks.begin(), manager->tasks.end() - 1, taken));

    // With nothing servable at all the worker ends idle, every task given back.
    manager->tasks.pop_back();
    Worker(1).playerStatus = PlayerStatus::Idle;
    Worker(1).LookForTask();
    EXPECT_EQ(Worker(1).playerStatus, PlayerStatus::Idle);
    EXPECT_FALSE(Worker(1).currentProductionPoint);
    EXPECT_TRUE(std::none_of(manager->tasks.begin(), manager->tasks.end(), taken));
}

class PlayerControlDestroyedCustomerTest : public PlayerControlTest,
                                           public ::testing::WithParamInterface<PlayerStatus> {};

TEST_P(PlayerControlDestroyedCustomerTest, TheWorkerDropsItsUnitRemovesTheTaskAndWorksOn) {
    Load(1, true);
    PlayerControl& worker = Worker(1);
    Frame();
    CustomerControl* customer = manager->customerList.at(0).get();
    ASSERT_TRUE(RunUntil([&] { return worker.playerStatus == GetParam(); }));
    const std::shared_ptr<Task> task = worker.currentTask;
    const engine::Ref<engine::GameObject> unit = worker.currentHoldingObj;

    world.Destroy(customer->gameObject());
    ASSERT_TRUE(
        RunUntil([&] { return worker.playerStatus == PlayerStatus::Idle && !worker.currentTask; }));
    Frame();
    EXPECT_FALSE(unit);
    EXPECT_FALSE(worker.currentHoldingObj);
    EXPECT_EQ(worker.stackingPoint->transform().childCount(), 0u);
    EXPECT_FALSE(OnBoard(task));
    EXPECT_TRUE(AllSlotsFree());
    EXPECT_EQ(wallet->currentCoin, 0);

    // Not hung: the next customer at the point is served.
    manager->StartGenCustomers(point);
    ASSERT_TRUE(RunUntil([&] { return wallet->currentCoin == 10; }));
}

INSTANTIATE_TEST_SUITE_P(WhileFetchingOrCarrying, PlayerControlDestroyedCustomerTest,
                         ::testing::Values(PlayerStatus::GettingProduct,
                                           PlayerStatus::WaitingProduct,
                                           PlayerStatus::DeliveringProduct),
                         [](const auto& info) {
                             return std::string(engine::EnumName(info.param));
                         });

TEST_F(PlayerControlTest,
       AUnitOnItsWayToACustomerServedInFullIsDroppedAndThePointsNextCustomerIsLeftAlone) {
    Load(2, true);
    Frame();
    CustomerControl* served = manager->customerList.at(0).get();
    ASSERT_TRUE(RunUntil([&] { return OrderTasksFor(served) == 1; }));
    manager->AddOrder(served);            // one task more than units owed
    manager->customerMovingSpeed = 0.5f;  // the replacement takes its time to arrive

    ASSERT_TRUE(RunUntil([&] {
        return Worker(1).playerStatus == PlayerStatus::DeliveringProduct &&
               Worker(2).playerStatus == PlayerStatus::DeliveringProduct;
    }));
    PlayerControl& late = Worker(2);
    late.navMeshAgent->speed = 0.5f;
    const std::shared_ptr<Task> lateTask = late.currentTask;
    const engine::Ref<engine::GameObject> lateUnit = late.currentHoldingObj;

    ASSERT_TRUE(RunUntil([&] { return wallet->currentCoin == 10; }));
    CustomerControl* next = point->currentCustomer.get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, served);
    EXPECT_EQ(late.playerStatus, PlayerStatus::DeliveringProduct);

    ASSERT_TRUE(RunUntil([&] { return late.playerStatus == PlayerStatus::Idle; }));
    Frame();
    EXPECT_FALSE(lateUnit);
    EXPECT_FALSE(OnBoard(lateTask));
    EXPECT_EQ(OrderTasksFor(served), 0);
    EXPECT_EQ(wallet->currentCoin, 10);
    EXPECT_EQ(served->currentStackAmount, 1);
    EXPECT_EQ(point->currentCustomer.get(), next);
    EXPECT_TRUE(point->isUsed);
}

// A walk that cannot reach the wait point: the worker must not take the order from where its
// agent gave up, nor slide there in its turn. It asks again each tick, says so once, and gets
// there once the way is open.
struct BlockedWalk {
    const char* name;
    // Runs before every frame while the walk stays blocked, then once with `open` set.
    void (*hold)(engine::World& world, PlayerControl& worker, engine::GameObject& wait, bool open);
};

class PlayerControlBlockedWalkTest : public PlayerControlTest,
                                     public ::testing::WithParamInterface<BlockedWalk> {};

TEST_P(PlayerControlBlockedWalkTest, IsNoArrivalTheWorkerAsksAgainEachTickAndSaysSoOnce) {
    Load(1, true);
    PlayerControl& worker = Worker(1);
    engine::GameObject& wait = *world.Find("/Shop/Point/PlayerWait");
    GetParam().hold(world, worker, wait, false);
    ASSERT_TRUE(RunUntil([&] { return worker.playerStatus == PlayerStatus::OrderFound; }));
    for (int frame = 0; frame * world.time().fixedStep() < 8.0; ++frame) {
        GetParam().hold(world, worker, wait, false);
        Frame();
        ASSERT_EQ(worker.playerStatus, PlayerStatus::OrderFound) << "frame " << frame;
    }
    EXPECT_GT(glm::distance(worker.transform().position(), wait.transform().position()), 5.0f);
    int warnings = 0;
    for (const auto& line : world.log().lines())
        warnings += line.text.starts_with(
            "PlayerControl on /Worker1: the walk to /Shop/Point/PlayerWait failed");
    EXPECT_EQ(warnings, 1);

    GetParam().hold(world, worker, wait, true);
    ASSERT_TRUE(RunUntil([&] { return worker.playerStatus == PlayerStatus::AskingOrder; }));
    EXPECT_EQ(worker.transform().position(), wait.transform().position());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerControlBlockedWalkTest,
    ::testing::Values(
        // 10 m beyond the floor's edge, until a pier is laid out to it.
        BlockedWalk{"WaitPointOffEveryWalkableArea",
                    [](engine::World& world, PlayerControl&, engine::GameObject& wait, bool open) {
                        wait.transform().SetPosition({0, 0, 30});
                        if (!open) return;
                        auto& pier = world.CreateObject("Pier");
                        pier.transform().SetPosition({0, 0, 26});
                        pier.AddComponent<engine::NavArea>().size = {4, 16};
                    }},
        // Switched off again before each frame, whatever the worker does in between.
        BlockedWalk{"AgentDisabled",
                    [](engine::World&, PlayerControl& worker, engine::GameObject&, bool open) {
                        if (!open) worker.navMeshAgent->SetEnabled(false);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControlTest, WalkingSpeedFactorsApplyAtOnceAndOnceToAWorkerHiredLater) {
    Load(2, true);
    Frame();
    PlayerControl& unhired = Worker(3);
    const float authored = Worker(1).navMeshAgent->speed;

    for (int i = 1; i <= 3; ++i) Worker(i).UpdateSpeedMultiplier(2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(Worker(i).navMeshAgent->speed, authored) << i;  // ×2 × 0.5
    for (int i = 1; i <= 3; ++i) Worker(i).UpdateSpeedMultiplier(2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FLOAT_EQ(Worker(i).navMeshAgent->speed, 2 * authored) << i;
        EXPECT_FLOAT_EQ(Worker(i).animator->speed, 2) << i;
    }

    unhired.gameObject().SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(unhired.startWalkingSpeed, authored);
    EXPECT_FLOAT_EQ(unhired.walingSpeedMultiplier, 4);
    EXPECT_FLOAT_EQ(unhired.navMeshAgent->speed, 2 * authored);
    EXPECT_FLOAT_EQ(unhired.animator->speed, 2);
}

}  // namespace
