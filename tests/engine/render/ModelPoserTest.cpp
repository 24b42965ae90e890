// Tests of posing models: clips on nodes, blends on a change of state, and named nodes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Model.h"
#include "engine/render/ModelPoser.h"
#include "tests/support/GlbBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// A person standing a metre up: the legs stride 2 m along x over a 1 s walk; idle animates only
// the body, so the legs rest there.
class ModelPoserTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder{"poser"};
    engine::World world{testing_support::TestSettings()};
    engine::Model& model = world.CreateObject("Worker").AddComponent<engine::Model>();
    std::shared_ptr<const engine::ModelFile> file = Write();
    std::vector<glm::mat4> matrices = std::vector<glm::mat4>(file ? file->nodes().size() : 0);
    engine::ModelPoser poser;

    std::shared_ptr<const engine::ModelFile> Write() {
        testing_support::GlbBuilder builder;
        builder.AddNode("Body", -1, -1, {0, 1, 0});
        builder.AddNode("Legs", 0, -1, {0, -0.5f, 0});
        builder.AddNode("Foot", 1, -1, {0, -0.4f, 0});
        builder.AddNode("Head", 0, -1, {0, 0.6f, 0});
        builder.AddAnimation(
            "walk",
            {{1, "translation", {0, 1}, {glm::vec4(0, -0.5f, 0, 0), glm::vec4(2, -0.5f, 0, 0)}}});
        builder.AddAnimation(
            "idle", {{0, "scale", {0, 1}, {glm::vec4(1, 1, 1, 0), glm::vec4(1, 2, 1, 0)}}});
        builder.Write(folder.path() / "Worker.glb");
        std::string error;
        auto loaded = engine::ModelFile::Load(folder.path() / "Worker.glb", error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }
    glm::vec3 Origin(int node) const {
        return glm::vec3(matrices[static_cast<std::size_t>(node)][3]);
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-4f) << "component " << k;
}

TEST_F(ModelPoserTest, TheClipPosesTheNodesAndAChangeOfStateBlendsFromThePreviousClip) {
    ASSERT_TRUE(file);
    model.crossFade = 0.1f;
    model.Advance("walk", 0.25f);
    engine::DrawnNodes drawn = poser.Pose(*file, model, matrices);
    EXPECT_EQ(drawn.first, 0);
    EXPECT_EQ(drawn.end, 4);
    ExpectNear(Origin(2), {0.5f, 0.1f, 0});

    model.Advance("idle", 0.05f);  // half way through the fade; walk has gone on to 0.3 s
    poser.Pose(*file, model, matrices);
    const float stretch = 1 + 0.5f * 0.05f;                // half of idle's
    ExpectNear(Origin(1), {0.3f, 1 - 0.5f * stretch, 0});  // half of walk's 0.6
    ExpectNear(Origin(3), {0, 1 + 0.6f * stretch, 0});

    model.Advance("run", 1.0f);  // a clip the file does not hold: the rest pose
    poser.Pose(*file, model, matrices);
    ExpectNear(Origin(2), {0, 0.1f, 0});
}

TEST_F(ModelPoserTest, ANamedNodeDrawsItsSubtreeWithItsRestTransformTakenOut) {
    ASSERT_TRUE(file);
    model.node = "Legs";
    engine::DrawnNodes drawn = poser.Pose(*file, model, matrices);
    EXPECT_EQ(drawn.first, 1);
    EXPECT_EQ(drawn.end, 3);
    ExpectNear(Origin(1), {0, 0, 0});
    ExpectNear(Origin(2), {0, -0.4f, 0});

    model.Advance("walk", 0.5f);
    poser.Pose(*file, model, matrices);
    ExpectNear(Origin(2), {1, -0.4f, 0});

    model.node = "Tail";
    EXPECT_TRUE(poser.Pose(*file, model, matrices).empty());
}

}  // namespace
