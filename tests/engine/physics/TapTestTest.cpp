// Tests of the world tap: a press on a collider in its frame, and UI or colliders in front.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TapTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

// A camera looking down +z at a crate in the middle of the screen; a UI panel can cover it.
class TapTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rig = world.CreateObject("Camera");
        rig.SetTag("MainCamera");
        rig.transform().SetPosition({0, 0, -10});
        rig.AddComponent<engine::Camera>();
        crate = &world.CreateObject("Crate").AddComponent<engine::BoxCollider>();
        auto& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        panel = &world.CreateObject("Panel", &canvas.transform());
        panel->AddComponent<engine::RectTransform>().sizeDelta = {400, 400};
        panel->AddComponent<engine::Image>();
        panel->SetActive(false);
        world.SetInputSource(&input);
    }
    // Steps until `time` is reached; returns what the tap test said on the frame of `time`.
    bool TappedAt(double time) {
        bool tapped = false;
        while (world.time().realtimeSinceStartup() < time - 1e-9) {
            world.Step(world.time().fixedStep());
            tapped = engine::Tapped(world, *crate);
        }
        return tapped;
    }
    engine::World world{testing_support::TestSettings()};
    engine::ScriptedInput input;
    engine::BoxCollider* crate = nullptr;
    engine::GameObject* panel = nullptr;
    const glm::vec2 centre{540, 960};
};

TEST_F(TapTestTest, APressOnTheColliderIsATapOnlyInItsOwnFrame) {
    input.Add(engine::ScriptedEvent::Press(0.1, centre));
    EXPECT_TRUE(TappedAt(0.1));
    EXPECT_FALSE(TappedAt(0.12));  // still held: not a new press
}

TEST_F(TapTestTest, UiUnderThePointerOrAColliderInFrontTakesTheTap) {
    panel->SetActive(true);
    input.Add(engine::ScriptedEvent::Tap(0.1, centre));
    EXPECT_FALSE(TappedAt(0.1));

    panel->SetActive(false);
    auto& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0, 0, -3});
    wall.AddComponent<engine::BoxCollider>();
    input.Add(engine::ScriptedEvent::Tap(0.2, centre));
    EXPECT_FALSE(TappedAt(0.2));
    EXPECT_EQ(engine::RaycastFromCamera(world, centre)->object, &wall);
}

TEST_F(TapTestTest, APressBesideTheColliderMisses) {
    input.Add(engine::ScriptedEvent::Tap(0.1, {10, 10}));
    EXPECT_FALSE(TappedAt(0.1));
}

}  // namespace
