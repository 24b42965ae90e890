// Tests of the 3D scene pass: shapes and models where projected, depth, shadows and poses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/Model.h"
#include "engine/render/Shape.h"
#include "engine/render/Water.h"
#include "engine/sdl/GlContext.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/ScenePass.h"
#include "engine/sdl/SceneTarget.h"
#include "engine/world/World.h"
#include "tests/support/GlbBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::sdl::FrameStats;
using engine::sdl::OffscreenTarget;
using engine::sdl::Rgba;
using engine::sdl::ScenePass;

// Set ISLAND_FRAME_DIR to keep the frames these tests draw, to look at them.
void Keep(const OffscreenTarget& target, const char* name) {
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) / (std::string(name) + ".png"));
}

struct Pixel {
    int r, g, b;
};

// A box of `size` about `centre`, one colour, a normal per face.
testing_support::GlbBuilder::Primitive BoxPrimitive(glm::vec3 centre, glm::vec3 size,
                                                    glm::vec4 colour) {
    testing_support::GlbBuilder::Primitive p;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const auto first = static_cast<std::uint16_t>(p.positions.size());
            for (glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                p.positions.push_back(centre + 0.5f * size * (n + corner.x * u + corner.y * v));
                p.normals.push_back(n);
                p.colours.push_back(colour);
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                p.indices.push_back(static_cast<std::uint16_t>(first + i));
        }
    return p;
}

// A figure 1.6 m tall: a blue body on a red leg hung from the hip, which "walk" swings forward
// and back over a second and "idle" holds straight; and a green crate file of one box.
struct ModelFixture {
    ModelFixture() {
        testing_support::GlbBuilder walker;
        const int body = walker.AddNode(
            "Body", -1,
            walker.AddMesh({BoxPrimitive({0, 1.2f, 0}, {0.6f, 0.8f, 0.4f}, {0, 0, 1, 1})}));
        const int leg = walker.AddNode(
            "Leg", body,
            walker.AddMesh({BoxPrimitive({0, -0.4f, 0}, {0.2f, 0.8f, 0.2f}, {1, 0, 0, 1})}),
            {0, 0.8f, 0});
        auto swing = [](float degrees) {
            const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
            return glm::vec4(q.x, q.y, q.z, q.w);
        };
        walker.AddAnimation("walk",
                            {{leg, "rotation", {0, 0.5f, 1}, {swing(35), swing(-35), swing(35)}}});
        walker.AddAnimation("idle", {{leg, "rotation", {0, 1}, {swing(0), swing(0)}}});
        walker.Write(folder.path() / "Walker.glb");
        testing_support::GlbBuilder crate;
        crate.AddNode("Crate", -1,
                      crate.AddMesh({BoxPrimitive({0, 0, 0}, glm::vec3(1), {0, 1, 0, 1})}));
        crate.Write(folder.path() / "Crate.glb");
        // A green board of 2 x 2 m facing -z, with nothing behind it: only its face shows.
        testing_support::GlbBuilder::Primitive face;
        face.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        face.normals.assign(4, glm::vec3(0, 0, -1));
        face.colours.assign(4, glm::vec4(0, 1, 0, 1));
        face.indices = {0, 1, 2, 0, 2, 3};
        testing_support::GlbBuilder board;
        board.AddNode("Board", -1, board.AddMesh({face}));
        board.Write(folder.path() / "Board.glb");
    }
    engine::ModelRef Ref(const std::string& name) const {
        return {name, folder.path() / (name + ".glb")};
    }
    testing_support::TempFolder folder{"scene-models"};
};

bool Reddish(Pixel p) { return p.r > 150 && p.g < 90 && p.b < 90; }
int Brightness(Pixel p) { return p.r + p.g + p.b; }

// A world seen by one camera over a sky-blue clear, drawn by the scene pass alone.
struct Stage {
    // From (0, 0, -10) looking along +z, or from above looking down at the ground.
    Stage(bool orthographic, bool fromAbove = false) {
        pass = std::make_unique<ScenePass>(models);
        auto& eye = world.CreateObject("Eye");
        eye.SetTag(std::string(engine::Camera::kMainCameraTag));
        eye.transform().SetPosition(fromAbove ? glm::vec3(0, 12, 0) : glm::vec3(0, 0, -10));
        if (fromAbove) eye.transform().SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5;
        world.Service<engine::Screen>().SetSize(target.width(), target.height());
    }
    engine::Shape& Add(engine::ShapeKind kind, glm::vec3 at, engine::Colour colour,
                       glm::vec3 size = glm::vec3(1)) {
        auto& shape = world.CreateObject("Shape").AddComponent<engine::Shape>();
        shape.transform().SetPosition(at);
        shape.shape = kind;
        shape.size = size;
        shape.colour = colour;
        return shape;
    }
    // A frame drawn into the scene's own target, then copied onto the one read back.
    void Draw() {
        world.AdvanceFrames(1);
        target.BeginFrame();
        GLint shown = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &shown);
        stats = {};
        pass->DrawShadowMap(world, *camera, stats);
        scene.Begin({target.width(), target.height()});
        glClearColor(0.74f, 0.88f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass->Draw(world, scene, stats);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(shown));
        glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, target.width(),
                          target.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(shown));
        target.EndFrame();
        EXPECT_EQ(engine::sdl::TakeGlErrors(), "");
    }
    // The pixel under a world point.
    Pixel At(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const Rgba p = target.PixelAt(static_cast<int>(screen.x),
                                      target.height() - 1 - static_cast<int>(screen.y));
        return {p.r, p.g, p.b};
    }

    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::ModelLibrary models;
    OffscreenTarget target{200, 300};
    engine::sdl::SceneTarget scene;
    std::unique_ptr<ScenePass> pass;
    engine::Camera* camera = nullptr;
    FrameStats stats;
};

// Adds a Model of `file` at `at`, driven by an Animator in state `state` (none: no Animator).
engine::Model& AddModel(engine::World& world, const engine::ModelRef& file, glm::vec3 at,
                        const std::string& state = "") {
    auto& object = world.CreateObject(file.name());
    object.transform().SetPosition(at);
    object.SetActive(false);  // the Animator enters its state once it has states
    if (!state.empty()) {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.states = {{"Idle", "idle"}, {"Walk", "walk"}};
        animator.defaultState = state;
    }
    auto& model = object.AddComponent<engine::Model>();
    model.model = file;
    object.SetActive(true);
    return model;
}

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

TEST_P(ScenePassProjection, AModelLandsWhereProjectedAndTheNearerOfTwoCoversTheFarther) {
    ModelFixture files;
    for (bool nearFirst : {false, true}) {
        Stage stage(GetParam());
        // The walker's blue body stands in front of a big green crate; another crate stands alone.
        if (nearFirst) AddModel(stage.world, files.Ref("Walker"), {0, -1.2f, -3});
        AddModel(stage.world, files.Ref("Crate"), {0, 0, 2})
            .transform()
            .SetLocalScale(glm::vec3(3));
        if (!nearFirst) AddModel(stage.world, files.Ref("Walker"), {0, -1.2f, -3});
        AddModel(stage.world, files.Ref("Crate"), {-2.5f, 2.5f, 0});
        stage.Draw();
        const Pixel body = stage.At({0, 0, -3}), crate = stage.At({0.9f, 0.9f, 2}),
                    alone = stage.At({-2.5f, 2.5f, 0});
        EXPECT_TRUE(body.b > 150 && body.r < 90 && body.g < 120)
            << "near walker made first: " << nearFirst;
        EXPECT_TRUE(crate.g > 150 && crate.r < 90) << "near walker made first: " << nearFirst;
        EXPECT_TRUE(alone.g > 150 && alone.r < 90);
        EXPECT_FALSE(Reddish(stage.At({0, 0, 0}))) << "nothing between them";
    }
}

TEST_P(ScenePassProjection, AOneSidedBoardShowsItsFaceAsPlacedAndMirrored) {
    ModelFixture files;
    Stage stage(GetParam());
    AddModel(stage.world, files.Ref("Board"), {-2, 0, 0});
    AddModel(stage.world, files.Ref("Board"), {2, 0, 0}).transform().SetLocalScale({-1, 1, 1});
    engine::Model& away = AddModel(stage.world, files.Ref("Board"), {0, 3, 0});
    away.transform().SetLocalEulerAngles({0, 180, 0});
    stage.Draw();
    for (float x : {-2.0f, 2.0f}) {
        const Pixel p = stage.At({x, 0, 0});
        EXPECT_TRUE(p.g > 150 && p.r < 90)
            << "board at x " << x << ": " << p.r << ", " << p.g << ", " << p.b;
    }
    const Pixel back = stage.At({0, 3, 0});
    EXPECT_FALSE(back.g > 150 && back.r < 90) << "its back is not drawn";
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
    const glm::vec3 sunward =
        glm::vec3(-sun.x, 0, -sun.z) * -1.5f / glm::length(glm::vec2(sun.x, sun.z));

    stage.Draw();
    Keep(stage.target, "SceneShadow");
    const Pixel inShadow = stage.At(shadowed), sunlit = stage.At(sunward);
    box.SetEnabled(false);
    stage.Draw();
    const Pixel bare = stage.At(shadowed);

    EXPECT_LT(Brightness(inShadow), Brightness(bare) * 3 / 4)
        << "shadow " << Brightness(inShadow) << ", bare " << Brightness(bare);
    EXPECT_GT(Brightness(sunlit), Brightness(bare) * 9 / 10)
        << "the sun's side of the box stays lit";
    EXPECT_GT(inShadow.r, inShadow.b) << "shade keeps the sand's colour";
}

TEST(ScenePassShadow, AStillCastersShadowIsKeptAndFollowsItWhenItMovesAgain) {
    Stage stage(true, true);
    stage.Add(engine::ShapeKind::Plane, {0, 0, 0}, {0.95f, 0.85f, 0.65f, 1}, {20, 1, 20});
    auto& box = stage.Add(engine::ShapeKind::Box, {0, 1, 0}, {0.2f, 0.4f, 0.9f, 1}, {1, 2, 1});
    // Where the sun's ray past the top middle of the box standing at x meets the ground.
    const glm::vec3 sun = ScenePass::TowardSun();
    auto shadowOf = [&](float x) { return glm::vec3(x, 2, 0) - sun * (2 / sun.y); };
    stage.Draw();
    const int firstCalls = stage.stats.drawCalls;
    const int bare = Brightness(stage.At(shadowOf(-2)));
    // Long enough for the box to count as still: its shadow comes from the kept picture.
    for (int i = 0; i < 40; ++i) stage.Draw();
    EXPECT_LT(stage.stats.drawCalls, firstCalls)
        << "the still box is not drawn into the shadow map each frame";
    EXPECT_LT(Brightness(stage.At(shadowOf(0))), bare * 3 / 4)
        << "the kept picture shades the ground";

    box.transform().SetPosition({-2, 1, 0});
    stage.Draw();
    EXPECT_LT(Brightness(stage.At(shadowOf(-2))), bare * 3 / 4)
        << "the shadow moves with the box at once";
    EXPECT_GT(Brightness(stage.At(shadowOf(0))), bare * 9 / 10) << "and leaves its old place";
}

// The middle of the red pixels along the row at height y, in pixels across; -1 when none.
float RedMiddle(const Stage& stage, float y) {
    int sum = 0, count = 0;
    const int row = static_cast<int>(stage.camera->WorldToScreenPoint({0, y, 0}).y);
    for (int x = 0; x < stage.target.width(); ++x) {
        const Rgba p = stage.target.PixelAt(x, stage.target.height() - 1 - row);
        if (Reddish({p.r, p.g, p.b})) sum += x, ++count;
    }
    return count ? static_cast<float>(sum) / count : -1.0f;
}

TEST(ScenePassModels, AWalkingFiguresLegSwingsBetweenFramesAndAnIdleOneStandsStill) {
    ModelFixture files;
    for (const char* state : {"Walk", "Idle"}) {
        Stage stage(true);
        // Seen from the side (from +x), so the leg's swing along z runs across the picture.
        stage.camera->transform().SetPosition({10, 0.8f, 0});
        stage.camera->transform().SetEulerAngles({0, 270, 0});
        stage.camera->orthographicSize = 1.5f;
        AddModel(stage.world, files.Ref("Walker"), {0, 0, 0}, state);
        stage.Draw();
        const float before = RedMiddle(stage, 0.1f);
        stage.world.AdvanceFrames(24);  // with the frame Draw steps: half a second
        stage.Draw();
        const float after = RedMiddle(stage, 0.1f);
        ASSERT_GE(before, 0) << state;
        ASSERT_GE(after, 0) << state;
        if (std::string(state) == "Walk")
            EXPECT_GT(std::abs(after - before), 15)
                << "the foot crosses from one side of the hip to the other";
        else EXPECT_NEAR(after, before, 0.5f) << "an idle figure stands";
    }
}

TEST(ScenePassModels, FiguresPosedApartShareOneDrawPerPassAndEachShowsItsOwnPose) {
    ModelFixture files;
    Stage stage(true);
    // From the side, a walking figure below an idle one, hips in one vertical line.
    stage.camera->transform().SetPosition({10, 1.8f, 0});
    stage.camera->transform().SetEulerAngles({0, 270, 0});
    stage.camera->orthographicSize = 2.5f;
    AddModel(stage.world, files.Ref("Walker"), {0, 0, 0}, "Walk");
    AddModel(stage.world, files.Ref("Walker"), {0, 2.2f, 0}, "Idle");
    stage.Draw();
    Keep(stage.target, "ScenePosedApart");
    const float hip = stage.camera->WorldToScreenPoint({0, 0.8f, 0}).x;
    const float walkingFoot = RedMiddle(stage, 0.1f), idleFoot = RedMiddle(stage, 2.3f);
    ASSERT_GE(walkingFoot, 0);
    ASSERT_GE(idleFoot, 0);
    EXPECT_GT(std::abs(walkingFoot - hip), 12)
        << "the walking figure's foot is out in front or behind";
    EXPECT_NEAR(idleFoot, hip, 2) << "the idle figure's foot is under its hip";
    // Body and leg of both in one lit draw (a view along the ground gives the sun's map no ground
    // to frame, so nothing is drawn there).
    EXPECT_EQ(stage.stats.drawCalls, 1);
    EXPECT_EQ(stage.stats.triangles, 2 * 24);
}

TEST(ScenePassModels, ANamedNodeDrawsOnlyThatPartAtTheObject) {
    ModelFixture files;
    Stage stage(true);
    engine::Model& leg = AddModel(stage.world, files.Ref("Walker"), {1, 1, 0});
    leg.node = "Leg";
    stage.Draw();
    EXPECT_TRUE(Reddish(stage.At({1, 0.6f, 0}))) << "the leg hangs from the object's origin";
    const Pixel above = stage.At({1, 1.3f, 0});
    EXPECT_FALSE(above.b > 150 && above.r < 90) << "no body";
}

TEST(ScenePassBatching, RepeatedModelsShareOneDrawPerMeshStillOrPosed) {
    ModelFixture files;
    for (int count : {2, 12}) {
        Stage stage(true, true);
        for (int i = 0; i < count; ++i) {
            AddModel(stage.world, files.Ref("Walker"), {-2 + 0.3f * i, 0, 1}, "Walk");
            AddModel(stage.world, files.Ref("Walker"), {-2 + 0.3f * i, 0, -1});  // still: merged
        }
        stage.Draw();
        // Posed or still, the figure is one mesh: a shadow and a lit draw each.
        EXPECT_EQ(stage.stats.drawCalls, 4) << count << " of each";
        EXPECT_EQ(stage.stats.triangles, 2 * 2 * count * 24) << count << " of each";
    }
}

TEST(ScenePassWater, AnotherSeasFirstFrameReadsItsOwnShore) {
    Stage stage(true, true);
    auto addSea = [&stage](float shelfX) {
        auto& sea = stage.world.CreateObject("Sea").AddComponent<engine::Water>();
        sea.size = {40, 40};
        sea.waveAmplitude = 0;
        auto& shelf = stage.Add(engine::ShapeKind::Box, {shelfX, -0.3f, 0},
                                {0.95f, 0.85f, 0.65f, 1}, {3, 0.2f, 20});
        return std::make_pair(&sea, &shelf);
    };
    auto [firstSea, firstShelf] = addSea(-2);
    stage.Draw();
    stage.Draw();
    // As a scene load does: the old sea and its shore go, a new sea with a shore elsewhere comes.
    firstSea->gameObject().SetActive(false);
    firstShelf->gameObject().SetActive(false);
    addSea(2);
    stage.Draw();
    EXPECT_GT(Brightness(stage.At({2, 0, 3})), Brightness(stage.At({-2, 0, 3})) + 60)
        << "the new shore's shallows";
}

TEST(ScenePassShapes, ASeeThroughShapeBlendsOverWhatLiesBehindIt) {
    Stage stage(true, true);
    stage.Add(engine::ShapeKind::Plane, {0, 0, 0}, {0, 1, 0, 1}, {20, 1, 20});
    stage.Add(engine::ShapeKind::Plane, {0, 0.01f, 0}, {1, 0, 0, 0.5f}, {2, 1, 2});
    stage.Draw();
    const Pixel over = stage.At({0, 0, 0}), bare = stage.At({3, 0, 3});
    EXPECT_GT(over.r, 80) << "the red outline shows";
    EXPECT_GT(over.g, 60) << "and the green ground through it";
    EXPECT_LT(over.g, bare.g - 40);
}

TEST(ScenePassBatching, RepeatedShapesShareOneDrawPerPassHoweverMany) {
    for (int count : {4, 40}) {
        Stage stage(true, true);
        stage.Add(engine::ShapeKind::Plane, {0, 0, 0}, {0.9f, 0.8f, 0.6f, 1}, {20, 1, 20});
        for (int i = 0; i < count; ++i)
            stage.Add(engine::ShapeKind::Box, {-2 + 0.1f * i, 0.5f, static_cast<float>(i % 5) - 2},
                      {1, 1, 1, 1}, glm::vec3(0.2f));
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
    // The first frame reads its own depth, later ones the frame before's.
    for (int frame = 0; frame < 3; ++frame) {
        stage.Draw();
        Keep(stage.target, "SceneWater");
        const Pixel shallow = stage.At({-3, 0, 3}), deep = stage.At({3, 0, 3}),
                    fish = stage.At({2, 0, -3});
        EXPECT_GT(Brightness(shallow), Brightness(deep) + 60) << "frame " << frame;
        EXPECT_GT(fish.r, deep.r + 40)
            << "the red box under the surface shows through, frame " << frame;
        EXPECT_GT(deep.b, deep.r) << "open water is blue, frame " << frame;
    }
}

}  // namespace
