// Tests of the camera drag: following the finger within limits, settling, presses over UI.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "controls/CameraControl.h"
#include "economy/ProductionUpgrade.h"
#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace controls_test {
namespace {

constexpr float kPixelsPerUnit = 1920.0f / 10.0f;

// tests/fixtures/controls/camera/CameraScene.json: an orthographic camera 10 units above the
// island looking straight down (screen up is world +z, 192 pixels per unit), allowed z in [-3, 3];
// a station tap target (tag "ProductionPoint") and a rock (another tag) on screen; a UI button
// near the bottom of the screen.
class CameraControlTest : public ::testing::Test {
protected:
    const glm::vec2 centre{540, 960};

    // Builds the scene; `startZ` moves the camera before its first frame. No frame is stepped.
    void Load(float startZ = 0) {
        std::ifstream file(ISLAND_FIXTURE_DIR "/controls/camera/CameraScene.json");
        std::stringstream text;
        text << file.rdbuf();
        const engine::SceneReadResult read =
            engine::ReadSceneText(ISLAND_FIXTURE_DIR, text.str(), "CameraScene.json");
        if (!read.problems.empty())
            throw std::runtime_error("CameraScene.json: " + read.problems.front());
        engine::BuildScene(world, *read.data);
        world.SetInputSource(&input);
        rig = world.Find("/Main Camera");
        control = rig->GetComponent<CameraControl>();
        camera = rig->GetComponent<engine::Camera>();
        rig->transform().SetPosition({0, 10, startZ});
    }

    void Frame(double seconds = engine::Time::kFixedStep) { world.Step(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Pointer steps acting in the next frame.
    void Press(glm::vec2 at) { input.Add(engine::ScriptedEvent::Press(now(), at)); }
    void MoveTo(glm::vec2 to) { input.Add(engine::ScriptedEvent::Move(now(), to)); }
    void Release() { input.Add(engine::ScriptedEvent::Release(now())); }
    // Presses at `from`, moves to `to` in the next frame and holds there for `holdFrames`.
    void Drag(glm::vec2 from, glm::vec2 to, int holdFrames = 120) {
        Press(from);
        Frame();
        MoveTo(to);
        Frames(holdFrames);
    }

    double now() { return world.time().realtimeSinceStartup(); }
    glm::vec3 position() const { return rig->transform().position(); }
    glm::vec2 ScreenPointOf(const std::string& path) {
        const glm::vec3 p = camera->WorldToScreenPoint(world.Find(path)->transform().position());
        return {p.x, p.y};
    }

    engine::World world{testing_support::TestSettings()};
    engine::ScriptedInput input;
    engine::GameObject* rig = nullptr;
    CameraControl* control = nullptr;
    engine::Camera* camera = nullptr;
};

struct DragCase {
    const char* name;
    float fingerDy;   // pixels, screen up positive, centred on the screen
    float heldZ;      // where the camera rests while the finger holds
    float releasedZ;  // where it comes to rest after the release
};

class CameraControlDrag : public CameraControlTest,
                          public ::testing::WithParamInterface<DragCase> {};

TEST_P(CameraControlDrag, FollowsTheFingerAlongZWithinTheDragLimitAndSettlesInRangeOnRelease) {
    const DragCase c = GetParam();
    Load();
    Frame();
    // Off to the side of the UI button at the bottom, moving sideways too.
    Drag(centre + glm::vec2{250, -c.fingerDy / 2}, centre + glm::vec2{-250, c.fingerDy / 2});
    EXPECT_NEAR(position().z, c.heldZ, 0.011f);
    EXPECT_FLOAT_EQ(position().x, 0);
    EXPECT_FLOAT_EQ(position().y, 10);

    // The camera has caught up with the still finger; the release still glides at the follow rate.
    Release();
    Frame();
    EXPECT_NEAR(position().z, c.heldZ + (c.releasedZ - c.heldZ) * 0.15f, 0.011f);
    Frames(300);
    EXPECT_NEAR(position().z, c.releasedZ, 1e-3f);
    EXPECT_FLOAT_EQ(position().x, 0);
    EXPECT_FLOAT_EQ(position().y, 10);
}

INSTANTIATE_TEST_SUITE_P(CameraControl, CameraControlDrag,
                         ::testing::Values(DragCase{"WithinRange", -2 * kPixelsPerUnit, 2, 2},
                                           DragCase{"PastMax", -1500, 3 + 2,
                                                    3},  // 7.8 units asked, 2 beyond maxZ allowed
                                           DragCase{"PastMin", 1500, -3 - 2, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, ASecondDragStartsWhereTheCameraIsNow) {
    Load();
    Frame();
    Drag(centre, centre - glm::vec2{0, kPixelsPerUnit});
    Release();
    Frames(120);
    ASSERT_NEAR(position().z, 1, 1e-3f);

    Drag(centre, centre - glm::vec2{0, kPixelsPerUnit});
    EXPECT_NEAR(position().z, 2, 0.011f);
}

TEST_F(CameraControlTest, APressAndReleaseInOneFrameEndsTheDragSoTheNextPressDoesNotJump) {
    Load();
    Frame();
    Press(centre);
    Release();
    Frame();
    Frames(60);
    ASSERT_NEAR(position().z, 0, 1e-6f);

    Press(centre - glm::vec2{0, 600});
    Frames(60);
    EXPECT_NEAR(position().z, 0, 1e-6f);
}

struct PressCase {
    const char* name;
    const char* pressedObject;  // a scene path, or "" for open water below the centre
    bool drags;
};

class CameraControlPress : public CameraControlTest,
                           public ::testing::WithParamInterface<PressCase> {
protected:
    // A station menu, open through the scene's touch manager. The upgrade sits on an inactive
    // holder so that only its menu calls run.
    ProductionUpgrade& OpenStationMenu() {
        engine::GameObject& holder = world.CreateObject("StationUpgrade");
        holder.SetActive(false);
        ProductionUpgrade& upgrade = holder.AddComponent<ProductionUpgrade>();
        upgrade.touchManager = world.Find("/TouchManager")->GetComponent<TouchManager>();
        engine::GameObject& menu = world.CreateObject("UpgradeMenu");
        menu.SetActive(false);
        upgrade.upgradeMenu = &menu;
        upgrade.ShowUpgradeMenu();
        return upgrade;
    }
};

TEST_P(CameraControlPress, StartsADragAndClosesTheOpenMenuUnlessOverUiOrAStationTapTarget) {
    const PressCase c = GetParam();
    Load();
    Frame();
    ProductionUpgrade& upgrade = OpenStationMenu();
    ASSERT_TRUE(upgrade.upgradeMenu->activeSelf());
    const std::string path = c.pressedObject;
    glm::vec2 at = centre - glm::vec2{0, 300};
    if (path == "/Canvas/Button")
        at = world.Find(path)->GetComponent<engine::RectTransform>()->screenPosition();
    else if (!path.empty()) at = ScreenPointOf(path);

    Press(at);
    Frame();
    // The menu closes on the press itself, before the finger moves.
    EXPECT_EQ(upgrade.upgradeMenu->activeSelf(), !c.drags);
    MoveTo(at - glm::vec2{0, kPixelsPerUnit});
    Frames(120);
    EXPECT_NEAR(position().z, c.drags ? 1.0f : 0.0f, 0.011f);
    EXPECT_TRUE(world.faults().empty());
}

INSTANTIATE_TEST_SUITE_P(CameraControl, CameraControlPress,
                         ::testing::Values(PressCase{"UiButton", "/Canvas/Button", false},
                                           PressCase{"StationTapTarget", "/Station", false},
                                           PressCase{"OtherTag", "/Rock", true},
                                           PressCase{"OpenWater", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FollowCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    float fraction;  // of the remaining distance covered in one frame
};

class CameraControlGlide : public CameraControlTest,
                           public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraControlGlide, EachFrameCoversSmoothSpeedPerSixtiethOfScaledTime) {
    const FollowCase c = GetParam();
    Load();
    Frame();
    Press(centre);
    Frame();
    MoveTo(centre - glm::vec2{0, 2 * kPixelsPerUnit});
    Frame();  // the target is set and the first step taken at the fixed step
    Release();
    world.time().SetTimeScale(c.timeScale);
    const float before = position().z;
    Frame(c.frameSeconds);
    EXPECT_NEAR(position().z, before + (2 - before) * c.fraction, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(CameraControl, CameraControlGlide,
                         ::testing::Values(FollowCase{"SixtyFps", 1.0 / 60, 1, 0.125f},
                                           FollowCase{"HalfTimeScale", 1.0 / 60, 0.5f, 0.0625f},
                                           FollowCase{"Paused", 1.0 / 60, 0, 0},
                                           FollowCase{"SlowFrameJumps", 0.2, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IdleCase {
    const char* name;
    float startZ;
    float boundZ;
};

class CameraControlIdleReturn : public CameraControlTest,
                                public ::testing::WithParamInterface<IdleCase> {};

TEST_P(CameraControlIdleReturn, ARestingCameraOutsideTheRangeEasesToTheNearestBound) {
    const IdleCase c = GetParam();
    Load(c.startZ);
    float z = c.startZ;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        z += (c.boundZ - z) * 1.0f * static_cast<float>(engine::Time::kFixedStep);
        EXPECT_NEAR(position().z, z, 1e-4f) << "frame " << frame;
    }
    Frames(1000);
    EXPECT_NEAR(position().z, c.boundZ, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(CameraControl, CameraControlIdleReturn,
                         ::testing::Values(IdleCase{"AboveMax", 7, 3}, IdleCase{"BelowMin", -5, -3},
                                           IdleCase{"Inside", 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace controls_test
