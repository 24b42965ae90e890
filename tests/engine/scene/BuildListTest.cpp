// Tests of the build list: scenes in build order, a missing list and bad entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// An asset folder of its own per test, named "assets" so messages read as they do in the game.
class BuildListTest : public ::testing::Test {
protected:
    // The test's own name is part of the path, so two tests of this fixture that run at the same
    // time in separate processes do not clear each other's files. assets is built from root, so
    // root has to be declared first.
    fs::path root = fs::temp_directory_path() /
                    ("island-buildlist-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path assets = root / "assets";

    // TearDown does not run when a test process is killed, so old files are cleared here before
    // the folders are made. The two scene files exist because the reader checks that each listed
    // name has a file under scenes.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(assets / "scenes");
        for (const char* scene : {"Bootstrap", "GameScene"})
            Write("scenes/" + std::string(scene) + ".json", "{}");
    }
    void TearDown() override { fs::remove_all(root); }
    // An ofstream creates the file but not its folder, so the folder must already exist. The
    // temporary stream closes at the end of the statement, which puts the text on disk before the
    // reader opens it.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(assets / relative) << text;
    }
    // The output list starts with a stale name, so a test that finds it empty knows that
    // ReadBuildList cleared it and did not merely leave it alone.
    std::vector<std::string> Problems(const std::string& buildJson) {
        Write("build.json", buildJson);
        scenes = {"stale"};
        return engine::ReadBuildList(assets, scenes);
    }
    std::vector<std::string> scenes;
};

TEST_F(BuildListTest, ListsTheScenesInBuildOrder) {
    EXPECT_TRUE(Problems(R"({ "scenes": ["Bootstrap", "GameScene"] })").empty());
    EXPECT_EQ(scenes, (std::vector<std::string>{"Bootstrap", "GameScene"}));
}

TEST_F(BuildListTest, AMissingListIsAProblem) {
    // No build.json is written in this test, so Problems cannot be used and the stale name is put
    // in by hand.
    scenes = {"stale"};
    EXPECT_EQ(engine::ReadBuildList(assets, scenes),
              (std::vector<std::string>{"assets/build.json: there is no build list"}));
    EXPECT_TRUE(scenes.empty());
}

TEST_F(BuildListTest, ReportsEveryBadEntryAndFillsNothing) {
    struct Case {
        std::string json;
        std::vector<std::string> problems;
    };
    // The first text is 26 characters long, so the end of input is reported at column 27. In the
    // last case entries 0 and 2 are good, and the four others each give a problem, in index order:
    // reading goes on after a bad entry, yet the good names are not handed out.
    const std::vector<Case> cases = {
        {R"({ "scenes": ["Bootstrap", )",
         {"assets/build.json: JSON syntax error at line 1, column 27: syntax error while parsing "
          "value - unexpected "
          "end of input; expected '[', '{', or a literal"}},
        {R"({ "levels": [] })",
         {"assets/build.json: expected {\"scenes\": [\"Bootstrap\", ...]}, the scenes in build "
          "order"}},
        {R"({ "scenes": ["Bootstrap", "Island9", "GameScene", "Bootstrap", 4, "../GameScene"] })",
         {"assets/build.json: scenes[1]: no scene named \"Island9\" (no file "
          "assets/scenes/Island9.json)",
          "assets/build.json: scenes[3]: \"Bootstrap\" is listed twice",
          "assets/build.json: scenes[4]: expected a scene name, got the number 4",
          "assets/build.json: scenes[5]: expected a scene name, got \"../GameScene\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Problems(c.json), c.problems) << c.json;
        EXPECT_TRUE(scenes.empty()) << c.json;
    }
}

TEST_F(BuildListTest, ReadSceneNamesAMissingSceneFile) {
    // A missing file comes back as a problem with no data, and the path in the message starts at
    // the asset folder's name, not at the temporary folder.
    engine::SceneReadResult read = engine::ReadScene(assets, "Island9");
    EXPECT_FALSE(read.data);
    EXPECT_EQ(read.problems,
              (std::vector<std::string>{"assets/scenes/Island9.json: no such scene"}));
    EXPECT_TRUE(engine::ReadScene(assets, "Bootstrap").problems.size() ==
                1);  // "{}" has no "objects"
}

}  // namespace
