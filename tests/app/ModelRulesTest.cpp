// Tests of the model rules: models resolved to files, missing files, nodes and clips reported.
#include <gtest/gtest.h>

#include <fstream>

#include "app/LevelCheck.h"
#include "engine/render/Model.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/GlbBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// A worker whose controller drives three models of one file, a crate whose file is broken, used
// twice, and a shelf of the worker's file that no controller drives.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Worker", "components": [
      { "type": "Animator", "states": [ { "name": "Walk", "clip": "walk" }, { "name": "Run", "clip": "run" },
                                        { "name": "Stand", "clip": "" } ] } ],
    "children": [
      { "name": "Body", "components": [ { "type": "Model", "model": "Worker" } ] },
      { "name": "Cap", "components": [ { "type": "Model", "model": "Worker", "node": "Cap" } ] },
      { "name": "Head", "components": [ { "type": "Model", "model": "Worker", "node": "Head" } ] } ] },
  { "name": "Crate", "components": [ { "type": "Model", "model": "Crate" } ] },
  { "name": "Crate2", "components": [ { "type": "Model", "model": "Crate" } ] },
  { "name": "Shelf", "components": [ { "type": "Model", "model": "Worker" } ] } ] })";

class ModelRulesTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder{"check-models"};
    fs::path root = folder.path() / "assets";

    void SetUp() override {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "models");
        std::ofstream(root / "build.json") << R"({"scenes": ["Models"]})";
        std::ofstream(root / "scenes" / "Models.json") << kScene;
        std::ofstream(root / "scenes" / "Missing.json")
            << R"({ "objects": [ { "name": "Barrel", "components": [ { "type": "Model", "model": "Barrel" } ] } ] })";
        testing_support::GlbBuilder worker;
        worker.AddNode("Body");
        worker.AddNode("Head", 0);
        worker.AddAnimation("walk",
                            {{1, "translation", {0, 1}, {glm::vec4(0.0f), glm::vec4(1.0f)}}});
        worker.Write(root / "models" / "Worker.glb");
        std::ofstream(root / "models" / "Crate.glb") << "not a model";
    }
};

TEST_F(ModelRulesTest, AModelNamedInSceneDataResolvesToItsFileInTheModelsFolder) {
    engine::SceneReadResult read = engine::ReadScene(root, "Models");
    ASSERT_TRUE(read.data) << read.problems.front();
    engine::World world{testing_support::TestSettings(root.c_str())};
    engine::BuildScene(world, *read.data);
    const auto* body = world.Find("/Worker/Body")->GetComponent<engine::Model>();
    EXPECT_EQ(body->model.name(), "Worker");
    EXPECT_EQ(body->model.path(), root / "models" / "Worker.glb");
}

TEST_F(ModelRulesTest, MissingFilesNodesAndClipsAreReportedWithTheSceneAndObject) {
    const std::vector<std::string> problems = LevelCheck(root).Run();
    // The check names files from the asset folder.
    const std::string scene = "scenes/Models.json: ";
    const std::string file = "models/Worker.glb";
    const std::vector<std::string> expected = {
        scene + "/Worker/Body: Animator state \"Run\" on /Worker plays clip \"run\", which " +
            file + " does not hold",
        scene + "/Worker/Cap: Model.node \"Cap\" is not a node of " +
            file,  // its missing clip was said above
        scene + "/Crate: Model.model \"Crate\": models/Crate.glb: not a readable glTF binary: ",
    };
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // The scene whose model names no file does not load; the loader's own message says why.
    EXPECT_NE(
        all.find("scenes/Missing.json: /Barrel Model.model: no model named \"Barrel\" in models"),
        std::string::npos)
        << all;
    std::vector<std::string> rules;
    for (const std::string& p : problems)
        if (p.rfind(scene, 0) == 0) rules.push_back(p);
    ASSERT_EQ(rules.size(), expected.size()) << all;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rules[i].rfind(expected[i], 0), 0u) << rules[i];
}

}  // namespace
