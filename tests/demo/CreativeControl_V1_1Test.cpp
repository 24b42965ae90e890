// Tests of the customer-queue demo: the crowd's rows, the big order, the price menu and the walk.
#include <gtest/gtest.h>

#include <map>

#include <glm/geometric.hpp>

#include "demo/CreativeControl_V1_1.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"
#include "tests/demo/DemoScene.h"

namespace {

int TasksFor(const CustomerManager& board, const CustomerControl* customer, TaskType kind) {
    int n = 0;
    for (const auto& task : board.tasks)
        n += task->Customer.get() == customer && task->Tasktype == kind;
    return n;
}

TEST(CreativeControl_V1_1Test,
     KeyTwoLinesTwelveUpInTwoRowsOfFiveAndOneOfTwoAndTheFirstOrdersNinetyNine) {
    DemoScene demo("DemoQueue");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_1>("/Demo");
    auto& board = *demo.Get<CustomerManager>("/Shop");
    ASSERT_EQ(control.numOfCustomer, 12);

    demo.Press(engine::Key::Alpha2);
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return control.AddedCustomers.size() == 12; }, 1000));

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
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return point0.currentCustomer.get() == first; }, 2000));
    EXPECT_EQ(first->customerPoint.get(), &point0);
    ASSERT_TRUE(point0.orderBubble);
    EXPECT_EQ(point0.orderBubble->currentCustomer.get(), first);
    EXPECT_EQ(TasksFor(board, first, TaskType::Order), 99);
    // Demo customers place no order of their own: no order-taking task for any of them.
    for (const auto& customer : control.AddedCustomers)
        EXPECT_EQ(TasksFor(board, customer.get(), TaskType::TakeOrder), 0);
    EXPECT_TRUE(testing_support::Complaints(demo.world).empty());
}

TEST(CreativeControl_V1_1Test, KeyOneShowsThePriceMenuAndKeyThreeFillsTheBar) {
    DemoScene demo("DemoQueue");
    ASSERT_TRUE(demo.launched);
    engine::GameObject& menu = *demo.world.Find("/DemoCanvas/PriceMenu");
    engine::GameObject& fill = *demo.world.Find("/DemoCanvas/Bar/Fill");
    auto& bar = *fill.GetComponent<engine::ClipPlayer>();
    demo.world.Advance(1.0);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(bar.IsPlaying());
    EXPECT_EQ(fill.transform().localScale().x, 0.0f);

    demo.Press(engine::Key::Alpha1);
    EXPECT_TRUE(menu.activeInHierarchy());
    EXPECT_FALSE(bar.IsPlaying());

    demo.Press(engine::Key::Alpha3);
    EXPECT_TRUE(bar.IsPlaying(bar.defaultClip));
    demo.world.Advance(0.75);
    EXPECT_NEAR(fill.transform().localScale().x, 0.5f, 0.02f);
    demo.world.Advance(1.0);
    EXPECT_FALSE(bar.IsPlaying());
    EXPECT_EQ(fill.transform().localScale().x, 1.0f);
    EXPECT_TRUE(menu.activeInHierarchy());
    EXPECT_TRUE(testing_support::Complaints(demo.world).empty());
}

// The walk: 4 along +x, a rest, then twice 3 along +z and back with the strip growing to 4 under
// the worker and shrinking again, about 20 s in all.
TEST(CreativeControl_V1_1Test, KeyFourWalksTheWorkerItsPathWhileTheSpeedStripGrowsAndShrinks) {
    DemoScene demo("DemoQueue");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_1>("/Demo");
    engine::Animator& walker = *control.workerAnimator;
    engine::SpriteRenderer& strip = *control.SpeedFloorRender;
    const glm::vec3 home = walker.transform().position();
    const glm::vec3 turn = home + glm::vec3(4, 0, 0);
    demo.Frame();
    ASSERT_EQ(strip.size.y, 0.0f);

    demo.Press(engine::Key::Alpha4);
    EXPECT_EQ(walker.speed, 0.5f);
    EXPECT_EQ(walker.triggerCount("Walk"), 1);
    const auto at = [&](glm::vec3 p) {
        return glm::distance(walker.transform().position(), p) < 1e-4f;
    };
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return walker.triggerCount("Idle") == 1; }, 120));
    EXPECT_EQ(walker.transform().position(), turn);
    for (int lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lap);
        ASSERT_TRUE(testing_support::RunUntil(
            demo.world, [&] { return strip.size.y > 0; }, 400));
        EXPECT_TRUE(at(turn + glm::vec3(0, 0, 3)))
            << "the strip grows only once the worker stands at the far end";
        ASSERT_TRUE(testing_support::RunUntil(
            demo.world, [&] { return strip.size.y == 4; }, 120));
        ASSERT_TRUE(testing_support::RunUntil(
            demo.world, [&] { return at(turn); }, 120));
        EXPECT_EQ(strip.size.y, 4.0f) << "the worker walks back over the full strip";
        ASSERT_TRUE(testing_support::RunUntil(
            demo.world, [&] { return strip.size.y == 0; }, 120));
        EXPECT_EQ(strip.size.x, 1.2f);
    }
    demo.world.Advance(1.0);
    EXPECT_TRUE(at(turn));
    EXPECT_EQ(walker.triggerCount("Walk"), 5);  // one to set off, then two a lap
    EXPECT_EQ(walker.triggerCount("Idle"), 5);
    EXPECT_EQ(walker.currentState(), "Idle");
}

// Each step of the walk counts the frame it is drawn in: the worker stands at the end of its
// first 2 s leg in the first frame that follows 2 s of frames since the key.
TEST(CreativeControl_V1_1Test, TheWalkEndsOnTheFrameItsTimeRunsOutWithFramesOfUnevenLength) {
    DemoScene demo("DemoQueue");
    ASSERT_TRUE(demo.launched);
    engine::Transform& walker =
        demo.Get<CreativeControl_V1_1>("/Demo")->workerAnimator->transform();
    const glm::vec3 start = walker.position();
    const glm::vec3 end = start + glm::vec3(4, 0, 0);
    const int last = PressThroughUnevenFrames(demo, engine::Key::Alpha4, [&](float counted) {
        const glm::vec3 expected = counted < 2 ? start + (end - start) * (counted / 2) : end;
        EXPECT_NEAR(glm::distance(walker.position(), expected), 0.0f, 1e-4f)
            << "after " << counted << " s";
        return counted < 2;
    });
    EXPECT_EQ(walker.position(), end);
    // Frames 0 to 17 (the press frame included) come to 2.015625 s; counting from the frame
    // after the press would end it on frame 17.
    EXPECT_EQ(last, 18);
}

}  // namespace
