// Tests of the scene manager: loads at the end of the frame, background loads, broken scenes.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/engine/world/Probe.h"
#include "tests/support/TestWorld.h"

namespace {

using probe::Journal;
using Lines = std::vector<std::string>;

class SceneManagerTest : public ::testing::Test {
protected:
    // The journal is shared between tests, so it is cleared before Boot loads. Keeper is taken out
    // of the scene so that it outlives later loads. The step lets Boot's first frame pass, and the
    // second clear drops what it wrote, so a test sees only the lines from its own loads.
    void SetUp() override {
        Journal().clear();
        ASSERT_TRUE(world.scenes().LoadNow("Boot").empty());
        world.DontDestroyOnLoad(*world.Find("/Keeper"));
        world.Step(0.02);
        Journal().clear();
    }
    engine::World world{testing_support::TestSettings(ISLAND_FIXTURE_DIR "/flow")};
};

TEST_F(SceneManagerTest, LoadingByIndexReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(world.scenes().sceneCountInBuildSettings(), 2);
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 0);
    // The call only asks for the load. At the end of the frame the old scene is disabled and
    // destroyed before the new one is created, so hooks of the two scenes do not mix.
    world.scenes().LoadScene(1);
    EXPECT_NE(world.Find("/BootOnly"), nullptr);  // still there until the frame ends
    world.Step(0.02);
    EXPECT_EQ(Journal(),
              (Lines{"boot.OnDisable", "boot.OnDestroy", "shop.OnCreate", "shop.OnEnable"}));
    EXPECT_EQ(world.Find("/BootOnly"), nullptr);
    ASSERT_NE(world.Find("/Keeper"), nullptr);
    EXPECT_EQ(world.scenes().activeSceneName(), "Level");
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
    auto* shop = world.Find("/Shop")->GetComponent<probe::Probe>();
    EXPECT_EQ(shop->other.get(), world.Find("/Shop/Counter"));
    // OnFirstFrame is missing from the lines above because it comes in the step after the load.
    world.Step(0.02);
    EXPECT_EQ(Journal().back(), "shop.OnFirstFrame");
}

TEST_F(SceneManagerTest, ASceneOutsideTheBuildLoadsByNameWithIndexMinusOne) {
    world.scenes().LoadScene("Outside");
    world.Step(0.02);
    EXPECT_EQ(world.scenes().activeSceneName(), "Outside");
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), -1);
}

TEST_F(SceneManagerTest, ABackgroundLoadWaitsForActivation) {
    auto load = world.scenes().LoadSceneAsync("Level");
    load->allowSceneActivation = false;
    // With activation held back, progress stops at 0.9 however many frames pass, and Boot stays
    // active. Allowing activation is not enough by itself: the switch happens in the next step.
    world.AdvanceFrames(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Boot");
    load->allowSceneActivation = true;
    world.Step(0.02);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Level");
}

TEST_F(SceneManagerTest, ABrokenOrUnknownSceneLeavesTheActiveSceneAndSaysWhy) {
    world.scenes().LoadScene("Broken");
    // A broken scene is found out when the load is carried out, so a step is needed before the log
    // is checked. Index 7 is refused within the call itself, as the build has only two scenes.
    world.Step(0.02);
    EXPECT_EQ(world.scenes().activeSceneName(), "Boot");
    EXPECT_NE(world.Find("/BootOnly"), nullptr);
    EXPECT_TRUE(world.log().Contains("labell"));
    world.scenes().LoadScene(7);
    EXPECT_TRUE(world.log().Contains("no scene has build index 7"));
}

TEST_F(SceneManagerTest, ALoadFlushesTheSavedValues) {
    // Leaves an unflushed change behind; the test asks for no flush itself.
    world.prefs().SetInt("buildLvIndex", 1);
    world.scenes().LoadScene(1);
    world.Step(0.02);
    EXPECT_FALSE(world.prefs().HasUnflushedChanges());
}

}  // namespace
