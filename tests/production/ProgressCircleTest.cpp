// Tests of the progress ring: popping up, running its arc, reporting, and a paused game.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "production/Product.h"
#include "tests/production/ProductionScene.h"

namespace production_test {
namespace {

constexpr float kFrame = 0.02f;  // the test world's fixed step

// A bought station with one ready slot held by the scene's worker; the ring is about to start.
class ProgressCircleTest : public ::testing::Test {
protected:
    void SetUpScene(float productTime) {
        scene.Save(ProductionScene::kStationKey, 1);
        scene.Save(ProductionScene::SlotKey(0), 2);
        scene.Build(ProductionScene::Options{
            .slotCount = 1, .productTime = productTime, .withWorker = true});
        scene.Frame();
        slot().currentPlayer = scene.worker;
        slot().isUsed = true;
    }
    GetProductPoint& slot() { return *scene.slots[0].point; }
    ProgressCircle& ring() { return *scene.slots[0].ring; }
    float arc() { return scene.slots[0].arc->GetFloat("_Arc2", -1); }
    std::size_t units() { return scene.stack->transform().children().size(); }
    // Starts the ring; the _Arc2 value shown on each frame until the ring reported.
    std::vector<float> RunFill() {
        const std::size_t before = units();
        std::vector<float> arcs;
        slot().StartGetProduct();
        for (int frame = 0; frame < 1000 && units() == before; ++frame) {
            arcs.push_back(arc());
            scene.Frame();
        }
        return arcs;
    }
    // Frames from the start of a fill to its report.
    int FramesToReport() {
        const std::size_t before = units();
        return scene.FramesUntil([&] { return units() > before; });
    }

    ProductionScene scene;
};

class ProgressCircleFill : public ProgressCircleTest,
                           public ::testing::WithParamInterface<float> {};

TEST_P(ProgressCircleFill, PopsUpRunsTheArcToItsEndAndReportsOnTheNextFrame) {
    const float duration = GetParam();
    SetUpScene(duration);
    const std::vector<float> arcs = RunFill();

    ASSERT_FALSE(arcs.empty());
    const auto popUpFrames =
        std::find_if(arcs.begin(), arcs.end(), [](float a) { return a != 360; }) - arcs.begin();
    EXPECT_GE(popUpFrames, 5);  // 0.1 s at the start value
    EXPECT_LE(popUpFrames, 7);
    EXPECT_EQ(arcs.back(), 0.0f);
    EXPECT_EQ(std::count(arcs.begin(), arcs.end(), 0.0f), 1);  // the report follows the end at once
    for (std::size_t i = 1; i < arcs.size(); ++i) {
        const float drop = arcs[i - 1] - arcs[i];
        EXPECT_GE(drop, 0.0f);
        if (duration > 0 && static_cast<std::ptrdiff_t>(i) >= popUpFrames && arcs[i] > 0) {
            EXPECT_NEAR(drop, 360 * kFrame / duration, 1e-2f);
        }
    }
    EXPECT_NEAR(static_cast<float>(arcs.size()) * kFrame, 0.1f + duration + kFrame, 2.5f * kFrame);

    EXPECT_FALSE(ring().gameObject().activeSelf());
    EXPECT_EQ(ring().transform().localScale(), glm::vec3(1.0f));
    ASSERT_EQ(units(), 1u);
    engine::GameObject& unit = scene.stack->transform().child(0).gameObject();
    EXPECT_NE(unit.GetComponent<Product>(), nullptr);
    EXPECT_TRUE(unit.activeInHierarchy());
    EXPECT_EQ(unit.transform().position(), slot().transform().position());
    scene.Frames(50);
    EXPECT_EQ(units(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ProgressCircle, ProgressCircleFill, ::testing::Values(0.5f, 0.0f));

TEST_F(ProgressCircleTest, TimeScaleZeroFreezesTheRing) {
    SetUpScene(1.0f);
    slot().StartGetProduct();
    scene.Frames(20);
    const float frozen = arc();
    ASSERT_LT(frozen, 360.0f);

    scene.world.time().SetTimeScale(0);
    scene.Frames(200);
    EXPECT_EQ(arc(), frozen);
    EXPECT_TRUE(ring().gameObject().activeSelf());
    EXPECT_EQ(units(), 0u);

    scene.world.time().SetTimeScale(1);
    EXPECT_NEAR(static_cast<float>(FramesToReport()) * kFrame, 1.1f - 20 * kFrame, 3 * kFrame);
}

TEST_F(ProgressCircleTest, TheFillTakesTheDurationSetBeforeItBegins) {
    SetUpScene(1.0f);
    slot().StartGetProduct();
    scene.Frame();
    scene.station->MultipleProductSpeed(2);  // during the pop-up: this fill takes 0.5 s
    EXPECT_NEAR(static_cast<float>(1 + FramesToReport()) * kFrame, 0.6f, 3 * kFrame);

    slot().StartGetProduct();
    scene.Frames(15);
    scene.station->MultipleProductSpeed(2);  // during the fill: only the next fill is shorter
    EXPECT_NEAR(static_cast<float>(15 + FramesToReport()) * kFrame, 0.6f, 3 * kFrame);
    slot().StartGetProduct();
    EXPECT_NEAR(static_cast<float>(FramesToReport()) * kFrame, 0.35f, 3 * kFrame);
}

}  // namespace
}  // namespace production_test
