// Tests of the expansion demo: the ring of customers, camera pans, the new worker and piers.
#include <gtest/gtest.h>

#include "demo/CreativeControl_V1_5.h"
#include "engine/camera/Camera.h"
#include "island/CustomerControl.h"
#include "island/PlayerControl.h"
#include "tests/demo/DemoScene.h"

namespace {

// The radius grows by one after customers 9, 18 and 27, so a ring of thirty adds three: 10 becomes
// 13, and the next ring ends at 16.
TEST(CreativeControl_V1_5Test, ARingOfThirtyWidensTheRadiusAfterEveryNinthCustomer) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_5>("/Demo");
    ASSERT_EQ(control.numberOfBoats, 30);
    ASSERT_EQ(control.spawnRadius, 10);
    demo.world.Advance(4.0);
    // The list already holds the customers that came before the key, so the rings are counted from
    // this size and not from zero.
    const std::size_t queue = control.AddedCustomers.size();

    demo.Press(engine::Key::Alpha3);
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return control.AddedCustomers.size() == queue + 30; }, 2000));
    // RunUntil stops as soon as the last customer is listed; the half second lets the routine
    // finish before the radius is read.
    demo.world.Advance(0.5);
    EXPECT_EQ(control.spawnRadius, 13);
    EXPECT_EQ(control.centerPoint, glm::vec3(-0.12f, -0.34f, -0.24f));

    demo.Press(engine::Key::Alpha3);
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return control.AddedCustomers.size() == queue + 60; }, 2000));
    demo.world.Advance(0.5);
    EXPECT_EQ(control.spawnRadius, 16) << "the second ring starts at 13 with its own count";
    EXPECT_TRUE(demo.world.faults().empty());
}

TEST(CreativeControl_V1_5Test, ASecondPanDuringAPanReturnsTheCameraToWhereItWasPressed) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_5>("/Demo");
    engine::Camera& camera = *engine::Camera::Main(demo.world);
    const glm::vec3 home = camera.transform().position();

    demo.Press(engine::Key::Alpha1);
    demo.world.Advance(1.0);
    const glm::vec3 midPan = camera.transform().position();
    // At 3 units a second the camera has gone about 3 units toward negative z by now, so the pan
    // is clearly under way when the second press comes.
    ASSERT_LT(midPan.z, home.z - 1);
    demo.Press(engine::Key::Alpha1);
    // The comparison is exact: the start is recorded before the camera moves in the press frame,
    // and it is the current position, not the original home.
    EXPECT_EQ(control.panStart(), midPan);

    // The way out alone takes 3 s, so 12 s leave room for both pans to run their course and for
    // the return.
    demo.world.Advance(12.0);
    const glm::vec3 end = camera.transform().position();
    EXPECT_NEAR(end.x, midPan.x, 1e-4);
    EXPECT_NEAR(end.z, midPan.z, 1e-4);
}

TEST(CreativeControl_V1_5Test, KeyTwoHiresTheNewWorkerWhoSetsToWork) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_5>("/Demo");
    // The worker must start hidden and its unlock object visible, otherwise the checks after the
    // key would prove nothing.
    demo.world.Advance(1.0);
    ASSERT_FALSE(control.newWorker->activeSelf());
    ASSERT_TRUE(control.workerUnlockObj->activeSelf());

    demo.Press(engine::Key::Alpha2);
    EXPECT_FALSE(control.workerUnlockObj->activeSelf());
    EXPECT_TRUE(control.newWorker->activeInHierarchy());
    EXPECT_EQ(control.workerAnimator->speed, 2);
    // Reaching GettingProduct shows that the worker takes tasks from the board, which being active
    // alone would not.
    auto& hired = *control.newWorker->GetComponent<PlayerControl>();
    // The head of the queue posts its 99 coconuts; the new worker takes its share.
    ASSERT_TRUE(testing_support::RunUntil(
        demo.world, [&] { return hired.playerStatus == PlayerStatus::GettingProduct; }, 1500));
    EXPECT_TRUE(demo.world.faults().empty());
}

TEST(CreativeControl_V1_5Test, QHidesAndShowsTheHandWhichOtherwiseFollowsThePointer) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    // The hand is toggled by Q in this demo; the helper also checks that a hidden hand stays where
    // it was.
    ExpectHandFollowsThePointer(demo, "/DemoCanvas/Hand", engine::Key::Q);
    EXPECT_TRUE(demo.world.faults().empty());
}

TEST(CreativeControl_V1_5Test, KeyThreeOpensThePiersAndZoomsOut) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_5>("/Demo");
    demo.Frame();
    for (const auto& pier : control.Piers) ASSERT_FALSE(pier->activeSelf());

    // The same key starts the ring of customers, the piers and the zoom; the piers have to be open
    // by the end of the press frame.
    demo.Press(engine::Key::Alpha3);
    EXPECT_FALSE(control.PiersUnlockObj->activeSelf());
    for (const auto& pier : control.Piers) EXPECT_TRUE(pier->activeInHierarchy()) << pier->name();
    // Going from 18 to 24 at 2 a second takes 3 s, so half a second is left over. The size must
    // then match exactly, not just come close.
    demo.world.Advance(3.5);
    EXPECT_EQ(engine::Camera::Main(demo.world)->orthographicSize, control.zoomOutFieldOfView);
    EXPECT_TRUE(demo.world.faults().empty());
}

// The pan out (9 units at 3 a second) and the zoom out (18 to 24 at 2 a second) both take 3 s:
// each ends on the first frame that follows 3 s of frames since its key, however long they were.
struct CameraMotion {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    engine::Key key;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    float (*read)(const engine::Camera&);
    // The value before the key, compared exactly, and the value at which the motion must stop.
    float from, to;
};

// Holds no state: each case launches its own scene in the test body, so the pan and the zoom
// cannot disturb each other.
class CreativeControl_V1_5CameraTest : public ::testing::TestWithParam<CameraMotion> {};

TEST_P(CreativeControl_V1_5CameraTest, EndsOnTheFrameItsTimeRunsOutWithFramesOfUnevenLength) {
    const CameraMotion& m = GetParam();
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    const engine::Camera& camera = *engine::Camera::Main(demo.world);
    demo.Frame();
    ASSERT_EQ(m.read(camera), m.from);
    const int last = PressThroughUnevenFrames(demo, m.key, [&](float counted) {
        // Linear in the counted time: at 1.5 s the pan should be at -20.07 and the zoom at 21. In
        // the press frame nothing is counted yet, so the start value is expected.
        const float expected = counted < 3 ? m.from + (m.to - m.from) * (counted / 3) : m.to;
        EXPECT_NEAR(m.read(camera), expected, 1e-4f) << "after " << counted << " s";
        // Frames 0 to 26 come to 2.984375 s, so frame 27 is still short of the end and the
        // stepping goes on for one more.
        return counted < 3;
    });
    EXPECT_EQ(m.read(camera), m.to);
    // Frames 0 to 27 (the press frame included) come to 3.109375 s; counting from the frame after
    // the press would end on frame 27.
    EXPECT_EQ(last, 28);
}

INSTANTIATE_TEST_SUITE_P(PanAndZoom, CreativeControl_V1_5CameraTest,
                         ::testing::Values(CameraMotion{"Pan", engine::Key::Alpha1,
                                                        [](const engine::Camera& c) {
                                                            // The pan is followed along z, where it goes from
                                                            // -15.57 to -24.57.
                                                            return c.transform().position().z;
                                                        },
                                                        -15.57f, -15.57f - 9},
                                           CameraMotion{"Zoom", engine::Key::Alpha3,
                                                        [](const engine::Camera& c) {
                                                            return c.orthographicSize;
                                                        },
                                                        18, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
