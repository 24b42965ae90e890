// Tests of reading models: nodes parents first, merged meshes, animations and broken files.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/ModelFile.h"
#include "engine/render/ModelLibrary.h"
#include "tests/support/GlbBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::GlbBuilder;

// Builds small glTF binaries in a temporary folder, reads them back and checks node order, merged
// meshes, sampled clips and error texts. A test describes its content on a GlbBuilder, writes it
// to disk and gets back either a model or a null pointer with the reason in a string. Posing takes
// two steps: Sample fills one local pose per node, then ToModelSpace composes those into matrices,
// both into arrays the caller has sized to the node count. The last test covers ModelLibrary,
// which hands out loaded files and collects failures.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A positive angle about +y takes +x towards -z: Yaw(90) maps (1, 0, 0) to (0, 0, -1). The
// expected positions below depend on that sign.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The name matters to callers that compare errors, because an error text begins with the file's
// full path.
std::shared_ptr<const engine::ModelFile> Load(GlbBuilder& builder,
                                              const testing_support::TempFolder& folder,
                                              std::string& error, const char* name = "Model.glb") {
    builder.Write(folder.path() / name);
    return engine::ModelFile::Load(folder.path() / name, error);
}

GlbBuilder::Primitive Triangle(glm::vec3 offset = glm::vec3(0.0f)) {
    GlbBuilder::Primitive p;
    // The offset moves the corners but not the normals, which are directions.
    p.positions = {offset, offset + glm::vec3(1, 0, 0), offset + glm::vec3(0, 0, 1)};
    p.normals = {glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)};
    return p;
}

// Takes four components so that points, colours and padded normals or bounds can share it. The
// tolerance leaves room for expected values rounded to four decimals, such as 0.2159.
void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-3f) << "component " << k;
}

TEST(ModelFileTest, NodesComeParentsFirstWithTheirSubtreesAsRunsAndComposeIntoModelSpace) {
    testing_support::TempFolder folder("model");
    GlbBuilder builder;
    // Written children first, so the reader has to put them in order.
    const int hand = builder.AddNode("Hand", -1, -1, {0, -0.5f, 0});
    // The file indices follow the order of the calls: Hand 0, Arm 1, Body 2, Head 3. The reader's
    // own order is checked against names, as it differs from this one.
    const int arm = builder.AddNode("Arm", -1, builder.AddMesh({Triangle()}), {0.3f, 0, 0});
    const int body = builder.AddNode("Body", -1, -1, {0, 1, 0}, Yaw(90));
    const int head = builder.AddNode("Head", -1, -1, {0, 0.6f, 0});
    // Every node was added with parent -1, so the hierarchy comes from this root list and the
    // children lists below.
    builder.gltf.scenes[0].nodes = {body};
    builder.gltf.nodes[static_cast<std::size_t>(body)].children = {arm, head};
    builder.gltf.nodes[static_cast<std::size_t>(arm)].children = {hand};
    std::string error;
    auto model = Load(builder, folder, error);
    ASSERT_TRUE(model) << error;

    const auto& nodes = model->nodes();
    ASSERT_EQ(nodes.size(), 4u);
    // subtreeEnd is one past the last descendant, so a node and everything under it are the run
    // [index, subtreeEnd).
    struct Expected {
        const char* name;
        int parent;
        int subtreeEnd;
    };
    // Arm at 1 ends at 3 because Hand at 2 is its only descendant. Hand is a leaf and ends at its
    // own index plus one. Head at 3 closes the run of Body, so both end at 4.
    const Expected expected[] = {{"Body", -1, 4}, {"Arm", 0, 3}, {"Hand", 1, 3}, {"Head", 0, 4}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)].name, expected[i].name);
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)].parent, expected[i].parent);
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)].subtreeEnd, expected[i].subtreeEnd);
        EXPECT_EQ(model->FindNode(expected[i].name), i);
    }
    EXPECT_EQ(nodes[1].mesh, 0);
    EXPECT_EQ(model->FindNode("Tail"), -1);

    std::vector<engine::NodePose> poses(nodes.size());
    std::vector<glm::mat4> matrices(nodes.size());
    // With no animation the poses hold the transforms authored in the file.
    model->Sample(nullptr, 0, poses);
    // Hand's origin adds up as Body's (0, 1, 0), Arm's (0.3, 0, 0) turned into (0, 0, -0.3), and
    // Hand's own (0, -0.5, 0), which gives (0, 0.5, -0.3).
    model->ToModelSpace(poses, matrices);
    // The body turns a quarter to the right, so the arm's +x offset points along -z.
    ExpectNear(matrices[2] * glm::vec4(0, 0, 0, 1), glm::vec4(0, 0.5f, -0.3f, 1));
    // Head sits on the axis the body turns about, so the turn leaves its offset alone and only the
    // heights add: 1 + 0.6.
    ExpectNear(matrices[3] * glm::vec4(0, 0, 0, 1), glm::vec4(0, 1.6f, 0, 1));
}

TEST(ModelFileTest, PrimitivesMergeIntoOneMeshWithColoursMultipliedOutInLinear) {
    testing_support::TempFolder folder("model");
    GlbBuilder builder;
    const int palette = builder.AddPalette();
    GlbBuilder::Primitive tinted = Triangle();
    // A vertex colour is multiplied by the material's factor: vertex 0 gets red 0.5 x 1 and green
    // 1 x 0.5, while the black third vertex stays black.
    tinted.material = builder.AddMaterial({0.5f, 1, 1, 1});
    tinted.colours = {glm::vec4(1, 0.5f, 1, 1), glm::vec4(1, 0.5f, 1, 1), glm::vec4(0, 0, 0, 1)};
    GlbBuilder::Primitive textured = Triangle({0, 2, 0});
    // The factor halves blue only, so the grey texel ends with less blue than red or green: 0.2159
    // x 0.5 = 0.1080. The factor is already linear and is not converted as the texel is.
    textured.material = builder.AddMaterial({1, 1, 0.5f, 1}, palette);
    textured.texCoords = {{GlbBuilder::kPaletteU[0], 0.5f},
                          {GlbBuilder::kPaletteU[2], 0.5f},
                          {GlbBuilder::kPaletteU[3], 0.5f}};
    // Reversed so that the merged list shows the file's own order is kept and only shifted.
    textured.indices = {2, 1, 0};
    GlbBuilder::Primitive flat;  // no normals, no material
    // The second and third corners are swapped compared with Triangle(): the edges +z and then +x
    // have the cross product +y, which is the normal expected below.
    flat.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    builder.AddNode("Stall", -1, builder.AddMesh({tinted, textured, flat}, "Stall"));
    std::string error;
    auto model = Load(builder, folder, error);
    ASSERT_TRUE(model) << error;

    ASSERT_EQ(model->meshes().size(), 1u);
    const engine::ModelMesh& mesh = model->meshes()[0];
    ASSERT_EQ(mesh.vertices.size(), 9u);
    // Each primitive's indices move up by the number of vertices before it: {2, 1, 0} becomes {5,
    // 4, 3} after three vertices. The last primitive has no indices and gets its vertices in
    // sequence, 6, 7, 8.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 5, 4, 3, 6, 7, 8}));
    ExpectNear(mesh.vertices[0].colour, {0.5f, 0.5f, 1, 1});
    ExpectNear(mesh.vertices[2].colour, {0, 0, 0, 1});
    ExpectNear(mesh.vertices[3].colour, {1, 0, 0, 1});  // red texel
    ExpectNear(mesh.vertices[4].colour,
               {0.2159f, 0.2159f, 0.1080f, 1});                       // sRGB 128 is 0.2159 linear
    ExpectNear(mesh.vertices[5].colour, {1, 1, 0.5f, 128 / 255.0f});  // alpha stays linear
    // A primitive with neither material nor colours comes out white.
    ExpectNear(mesh.vertices[6].colour, {1, 1, 1, 1});
    // Without normals a triangle faces the way its winding says.
    ExpectNear(glm::vec4(mesh.vertices[7].normal, 0), {0, 1, 0, 0});
    ExpectNear(glm::vec4(mesh.boundsMin, 0), {0, 0, 0, 0});
    // The height of 2 comes from the textured triangle's offset; the other two lie at y = 0.
    ExpectNear(glm::vec4(mesh.boundsMax, 0), {1, 2, 1, 0});
}

// One walk: the legs' translation keys from 0.5 s to 1.5 s, the body's scale keys to 2 s, which
// makes the clip 2 s long; the head turns by spherical interpolation; a flag steps.
std::shared_ptr<const engine::ModelFile> LoadWalk(const testing_support::TempFolder& folder) {
    GlbBuilder builder;
    // Added parents first, so the indices in the channels below, 0 to 3, are also the indices the
    // reader gives these nodes.
    builder.AddNode("Body");
    builder.AddNode("Legs", 0);
    builder.AddNode("Head", 0);
    builder.AddNode("Flag", 0);
    const glm::quat quarter = Yaw(90);
    // A glTF rotation is stored as x, y, z, w while glm's constructor takes w first, hence the
    // quaternion taken apart by component. The body's two scale keys are equal, so that track adds
    // length to the clip without moving anything.
    builder.AddAnimation(
        "walk",
        {{1, "translation", {0.5f, 1.5f}, {glm::vec4(0, 0, 0, 0), glm::vec4(2, 0, 0, 0)}},
         {0, "scale", {0, 2}, {glm::vec4(1, 1, 1, 0), glm::vec4(1, 1, 1, 0)}},
         {2,
          "rotation",
          {0, 1},
          {glm::vec4(0, 0, 0, 1), glm::vec4(quarter.x, quarter.y, quarter.z, quarter.w)}},
         {3, "translation", {0, 1}, {glm::vec4(0, 0, 0, 0), glm::vec4(5, 0, 0, 0)}, "STEP"}});
    builder.AddAnimation("idle", {{0, "scale", {0}, {glm::vec4(1, 1, 1, 0)}}});
    builder.Write(folder.path() / "Walker.glb");
    std::string error;
    auto model = engine::ModelFile::Load(folder.path() / "Walker.glb", error);
    // ASSERT_TRUE returns without a value and cannot be used in a function that returns a pointer,
    // so callers assert on the result themselves.
    EXPECT_TRUE(model) << error;
    return model;
}

TEST(ModelFileTest, AnimationsSampleBetweenKeysHoldAtTheEndsAndLoopOverTheirLength) {
    testing_support::TempFolder folder("model");
    auto model = LoadWalk(folder);
    ASSERT_TRUE(model);
    const engine::ModelAnimation* walk = model->FindAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->length, 2.0f);
    EXPECT_NE(model->FindAnimation("idle"), nullptr);
    EXPECT_EQ(model->FindAnimation("run"), nullptr);

    struct Case {
        const char* what;
        float time;
        float legsX;
        float headYaw;
        float flagX;
    };
    // At 0.9 s the legs are 0.4 of the way between their keys, 0.4 x 2 = 0.8, the head is at 0.9 x
    // 90 = 81 degrees, and the flag keeps its first value until its key at 1 s. Times outside the
    // clip wrap by its 2 s, so both 3 and -1 land on 1.
    const Case cases[] = {
        {"before the first key", 0.25f, 0, 22.5f, 0},
        {"between keys", 1.0f, 1, 90, 5},
        {"just before a held key ends", 0.9f, 0.8f, 81, 0},
        {"after the last key", 1.75f, 2, 90, 5},
        {"looped once", 3.0f, 1, 90, 5},
        {"looped backwards", -1.0f, 1, 90, 5},
    };
    std::vector<engine::NodePose> poses(model->nodes().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->Sample(walk, c.time, poses);
        EXPECT_NEAR(poses[1].translation.x, c.legsX, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product's sign is
        // dropped; 1 means the two agree.
        EXPECT_NEAR(glm::abs(glm::dot(poses[2].rotation, Yaw(c.headYaw))), 1.0f, 1e-5f);
        EXPECT_NEAR(poses[3].translation.x, c.flagX, 1e-4f);
    }
}

TEST(ModelFileTest, BlendingMovesLinearlyAndTurnsSpherically) {
    const engine::NodePose from{{0, 0, 0}, kIdentity, {1, 1, 1}};
    const engine::NodePose to{{2, 4, 0}, Yaw(90), {3, 1, 1}};
    // The quarter weight tells the two kinds of turning apart: a normalised linear blend would lag
    // by almost a degree here, enough to miss the 1e-5 tolerance below. At half weight both would
    // give the same rotation.
    for (float weight : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(weight);
        engine::NodePose out;
        engine::BlendPoses(std::span(&from, 1), std::span(&to, 1), weight, std::span(&out, 1));
        EXPECT_NEAR(out.translation.y, 4 * weight, 1e-5f);
        EXPECT_NEAR(out.scale.x, 1 + 2 * weight, 1e-5f);
        EXPECT_NEAR(glm::abs(glm::dot(out.rotation, Yaw(90 * weight))), 1.0f, 1e-5f);
    }
}

TEST(ModelFileTest, ABrokenFileIsRefusedWithItsNameAndWhatIsWrong) {
    testing_support::TempFolder folder("model");
    // breakIt spoils a builder that already holds one sound crate, so the named fault is the only
    // one. message is the text expected after the path.
    struct Case {
        const char* what;
        std::function<void(GlbBuilder&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"lines", [](GlbBuilder& b) { b.gltf.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; },
         "mesh \"Crate\" primitive 0 draws lines; the engine draws triangles only"},
        {"index past the vertices",
         [](GlbBuilder& b) {
             GlbBuilder::Primitive p = Triangle();
             p.indices = {0, 1, 7};
             // The node refers to mesh 0, so the old mesh has to go first for the new one to take
             // that index.
             b.gltf.meshes.clear();
             b.AddMesh({p}, "Crate");
         },
         "mesh \"Crate\" primitive 0 uses vertex 7 of 3"},
        {"accessor past its buffer", [](GlbBuilder& b) { b.gltf.accessors[0].count = 1000; },
         "mesh \"Crate\" primitive 0 POSITION reaches past the end of its buffer"},
        {"no positions",
         [](GlbBuilder& b) { b.gltf.meshes[0].primitives[0].attributes.erase("POSITION"); },
         "mesh \"Crate\" primitive 0 has no POSITION attribute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlbBuilder builder;
        builder.AddNode("Crate", -1, builder.AddMesh({Triangle()}, "Crate"));
        c.breakIt(builder);
        std::string error;
        EXPECT_FALSE(Load(builder, folder, error, "Crate.glb"));
        EXPECT_EQ(error, (folder.path() / "Crate.glb").string() + ": " + c.message);
    }

    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before it is read. A binary glTF starts with a fixed header, which plain JSON lacks.
    std::ofstream(folder.path() / "Text.glb") << "{ \"asset\": {} }";
    for (const char* name : {"Text.glb", "Missing.glb"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(engine::ModelFile::Load(folder.path() / name, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message is left open.
        EXPECT_EQ(
            error.rfind((folder.path() / name).string() + ": not a readable glTF binary: ", 0), 0u)
            << error;
    }
}

TEST(ModelLibraryTest, LoadsEachFileOnceAndReportsAFailureOnce) {
    testing_support::TempFolder folder("model");
    GlbBuilder builder;
    builder.AddNode("Crate");
    builder.Write(folder.path() / "Crate.glb");
    engine::ModelLibrary library;

    auto first = library.Get(folder.path() / "Crate.glb");
    // The streamed text is evaluated only if the assertion fails, so front() is not called on an
    // empty list when the load succeeds.
    ASSERT_TRUE(first) << library.takeFailures().front();
    // The extra "." spells the same file differently; equal pointers show that it was recognised
    // and not loaded again.
    EXPECT_EQ(library.Get(folder.path() / "." / "Crate.glb"), first);
    EXPECT_TRUE(library.takeFailures().empty());

    EXPECT_FALSE(library.Get(folder.path() / "Missing.glb"));
    EXPECT_FALSE(library.Get(folder.path() / "Missing.glb"));
    const std::vector<std::string> failures = library.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Missing.glb"), std::string::npos);
    // Taking the failures empties the list but does not forget the file: a later request still
    // gets null and adds no second report.
    EXPECT_FALSE(library.Get(folder.path() / "Missing.glb"));
    EXPECT_TRUE(library.takeFailures().empty());
}

}  // namespace
