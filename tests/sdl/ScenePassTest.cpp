#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/Shape.h"
#include "engine/render/Water.h"
#include "engine/sdl/ScenePass.h"
#include "engine/world/World.h"
#include "tests/sdl/GlTestTarget.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::sdl::RenderStats;
using engine::sdl::ScenePass;
using testing_support::GlTestTarget;
using Pixel = GlTestTarget::Pixel;

bool Reddish(Pixel p) { return p.r > 150 && p.g < 90 && p.b < 90; }
int Brightness(Pixel p) { return p.r + p.g + p.b; }

// A world seen by one camera over a sky-blue clear, drawn by the scene pass alone.
struct Stage {
    // From (0, 0, -10) looking along +z, or from above looking down at the ground.
    Stage(bool orthographic, bool fromAbove = false) {
        target = std::make_unique<GlTestTarget>(200, 300);
        pass = std::make_unique<ScenePass>(models);
        auto& eye = world.CreateObject("Eye");
        eye.SetTag(std::string(engine::Camera::kMainCameraTag));
        eye.transform().SetPosition(fromAbove ? glm::vec3(0, 12, 0) : glm::vec3(0, 0, -10));
        if (fromAbove) eye.transform().SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5;
        world.Service<engine::Screen>().SetSize(target->width(), target->height());
    }
    engine::Shape& Add(engine::ShapeKind kind, glm::vec3 at, engine::Colour colour, glm::vec3 size = glm::vec3(1)) {
        auto& shape = world.CreateObject("Shape").AddComponent<engine::Shape>();
        shape.transform().SetPosition(at);
        shape.shape = kind;
        shape.size = size;
        shape.colour = colour;
        return shape;
    }
    void Draw() {
        world.AdvanceFrames(1);
        target->Clear(0.74f, 0.88f, 1.0f);
        stats = {};
        pass->Draw(world, *camera, target->width(), target->height(), stats);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    Pixel At(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return target->At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::ModelLibrary models;
    std::unique_ptr<GlTestTarget> target;
    std::unique_ptr<ScenePass> pass;
    engine::Camera* camera = nullptr;
    RenderStats stats;
};

class ScenePassProjection : public testing::TestWithParam<bool> {};

TEST_P(ScenePassProjection, AShapeLandsWhereTheCameraProjectsIt) {
    Stage stage(GetParam());
    const glm::vec3 at{2, -1.5f, 0};
    stage.Add(engine::ShapeKind::Sphere, at, {1, 0, 0, 1});
    stage.Draw();
    EXPECT_TRUE(Reddish(stage.At(at)));
    EXPECT_FALSE(Reddish(stage.At({-2, -1.5f, 0})));
    EXPECT_FALSE(Reddish(stage.At(at + glm::vec3(0, 1, 0))));
}

TEST_P(ScenePassProjection, TheNearerShapeCoversTheFartherWhicheverCameFirst) {
    for (bool nearFirst : {false, true}) {
        Stage stage(GetParam());
        if (nearFirst) stage.Add(engine::ShapeKind::Box, {0, 0, -2}, {1, 0, 0, 1});
        stage.Add(engine::ShapeKind::Box, {0, 0, 2}, {0, 1, 0, 1}, glm::vec3(3));
        if (!nearFirst) stage.Add(engine::ShapeKind::Box, {0, 0, -2}, {1, 0, 0, 1});
        stage.Draw();
        EXPECT_TRUE(Reddish(stage.At({0, 0, -2}))) << "near box made first: " << nearFirst;
    }
}

INSTANTIATE_TEST_SUITE_P(BothProjections, ScenePassProjection, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Orthographic" : "Perspective";
                         });

TEST(ScenePassShadow, ABoxInTheSunDarkensTheGroundOnItsFarSideFromTheSun) {
    Stage stage(true, true);
    stage.Add(engine::ShapeKind::Plane, {0, 0, 0}, {0.95f, 0.85f, 0.65f, 1}, {20, 1, 20});
    auto& box = stage.Add(engine::ShapeKind::Box, {0, 1, 0}, {0.2f, 0.4f, 0.9f, 1}, {1, 2, 1});
    // Where the sun's ray past the box's top middle meets the ground: outside the box's footprint.
    const glm::vec3 sun = ScenePass::TowardSun();
    const glm::vec3 shadowed = glm::vec3(0, 2, 0) - sun * (2 / sun.y);
    const glm::vec3 sunward = glm::vec3(-sun.x, 0, -sun.z) * -1.5f / glm::length(glm::vec2(sun.x, sun.z));

    stage.Draw();
    stage.target->Keep("SceneShadow");
    const Pixel inShadow = stage.At(shadowed), sunlit = stage.At(sunward);
    box.SetEnabled(false);
    stage.Draw();
    const Pixel bare = stage.At(shadowed);

    EXPECT_LT(Brightness(inShadow), Brightness(bare) * 3 / 4) << "shadow " << Brightness(inShadow) << ", bare " << Brightness(bare);
    EXPECT_GT(Brightness(sunlit), Brightness(bare) * 9 / 10) << "the sun's side of the box stays lit";
    EXPECT_GT(inShadow.r, inShadow.b) << "shade keeps the sand's colour";
}

TEST(ScenePassBatching, RepeatedShapesShareOneDrawPerPassHoweverMany) {
    for (int count : {4, 40}) {
        Stage stage(true, true);
        stage.Add(engine::ShapeKind::Plane, {0, 0, 0}, {0.9f, 0.8f, 0.6f, 1}, {20, 1, 20});
        for (int i = 0; i < count; ++i)
            stage.Add(engine::ShapeKind::Box, {-2 + 0.1f * i, 0.5f, static_cast<float>(i % 5) - 2}, {1, 1, 1, 1}, glm::vec3(0.2f));
        stage.Draw();
        // Boxes: one shadow draw and one lit draw; the ground: one lit draw, no shadow.
        EXPECT_EQ(stage.stats.drawCalls, 3) << count << " boxes";
        EXPECT_EQ(stage.stats.triangles, 2 * count * 12 + 2) << count << " boxes";
    }
}

TEST(ScenePassWater, IsLighterOverTheShallowsAndShowsWhatLiesJustUnderIt) {
    Stage stage(true, true);
    auto& sea = stage.world.CreateObject("Sea").AddComponent<engine::Water>();
    sea.size = {40, 40};
    sea.waveAmplitude = 0;
    // A sandy shelf under the left half, 0.2 m down; nothing under the right half.
    stage.Add(engine::ShapeKind::Box, {-5, -0.3f, 0}, {0.95f, 0.85f, 0.65f, 1}, {10, 0.2f, 20});
    stage.Add(engine::ShapeKind::Box, {2, -0.25f, -3}, {1, 0, 0, 1}, {1, 0.2f, 1});
    stage.Draw();
    stage.target->Keep("SceneWater");
    const Pixel shallow = stage.At({-3, 0, 3}), deep = stage.At({3, 0, 3}), fish = stage.At({2, 0, -3});
    EXPECT_GT(Brightness(shallow), Brightness(deep) + 60);
    EXPECT_GT(fish.r, deep.r + 40) << "the red box under the surface shows through";
    EXPECT_GT(deep.b, deep.r) << "open water is blue";
}

}  // namespace
