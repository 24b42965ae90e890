#include "demo/CreativeControl_V1_5.h"

#include <gtest/gtest.h>

#include "tests/demo/DemoScene.h"
#include "engine/camera/Camera.h"
#include "island/CustomerControl.h"

namespace {

TEST(CreativeControl_V1_5Test, ARingOfThirtyWidensTheRadiusAfterEveryNinthCustomer) {
    DemoScene demo("DemoExpansion");
    ASSERT_TRUE(demo.launched);
    auto& control = *demo.Get<CreativeControl_V1_5>("/Demo");
    ASSERT_EQ(control.numberOfBoats, 30);
    ASSERT_EQ(control.spawnRadius, 10);
    demo.world.Advance(4.0);
    const std::size_t queue = control.AddedCustomers.size();

    demo.Press(engine::Key::Alpha3);
    ASSERT_TRUE(testing_support::RunUntil(demo.world, [&] { return control.AddedCustomers.size() == queue + 30; }, 2000));
    demo.world.Advance(0.5);
    EXPECT_EQ(control.spawnRadius, 13);
    EXPECT_EQ(control.centerPoint, glm::vec3(-0.12f, -0.34f, -0.24f));

    demo.Press(engine::Key::Alpha3);
    ASSERT_TRUE(testing_support::RunUntil(demo.world, [&] { return control.AddedCustomers.size() == queue + 60; }, 2000));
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
    ASSERT_LT(midPan.z, home.z - 1);
    demo.Press(engine::Key::Alpha1);
    EXPECT_EQ(control.panStart(), midPan);

    demo.world.Advance(12.0);
    const glm::vec3 end = camera.transform().position();
    EXPECT_NEAR(end.x, midPan.x, 1e-4);
    EXPECT_NEAR(end.z, midPan.z, 1e-4);
}

}  // namespace
