// Tests of starting the game: a fresh install, the saved level, launch scenes and relaunches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/state/DataManagerFixture.h"

namespace {

using state_test::DataManagerFixture;
using Values = engine::PrefsStore::Values;

// Starts the game the way a launch does: a store is put in place, the bootstrap scene loads, and a
// few frames later a level scene is active. The tests vary the saved level, the launch scene and
// the number of launches, then check which scene opened, that one DataManager lived through the
// change and that starting up left the save alone. The store has to be set before the bootstrap
// scene loads, because its DataManager reads the saved values.
class StartUpTest : public DataManagerFixture {
protected:
    // Loads the bootstrap scene as a launch does, then runs until a level scene is active.
    bool Launch() {
        // Installs an empty store unless the test has already called UseSave.
        store();
        EXPECT_TRUE(world.scenes().LoadNow("Bootstrap").empty());
        // Index 0 is the bootstrap scene, so any other index means a level took over; it gives up
        // after 10 steps.
        return testing_support::RunUntil(
            world, [&] { return world.scenes().activeSceneBuildIndex() != 0; }, 10);
    }
};

TEST_F(StartUpTest, AFreshInstallGoesToTheFirstLevelKeepingTheDataManager) {
    ASSERT_TRUE(Launch());
    EXPECT_EQ(world.scenes().activeSceneName(), "Level1");
    ASSERT_NE(DataManager::instance, nullptr);
    // The object is found from the level scene, so it was carried over from the bootstrap scene
    // and not created anew.
    EXPECT_EQ(&DataManager::instance->gameObject(), world.Find("/DataManager"));
    EXPECT_TRUE(store().stored().empty()) << "starting up saves nothing";
}

TEST_F(StartUpTest, ResumesTheSavedLevelAndFallsBackToTheFirstForOneThatIsNotThere) {
    // The fixtures have levels 1 and 2 only. 3 is past the end and 0 is the bootstrap scene
    // itself, so both open level 1 with a warning.
    const struct {
        int saved;
        const char* scene;
        bool warned;
    } cases[] = {
        {2, "Level2", false}, {1, "Level1", false}, {3, "Level1", true}, {0, "Level1", true}};
    for (const auto& c : cases) {
        engine::World launch(testing_support::TestSettings(ISLAND_FIXTURE_DIR "/state"));
        launch.SetPrefs(std::make_unique<engine::MemoryPrefsStore>(
            launch.log(), Values{{"buildLvIndex", c.saved}}));
        ASSERT_TRUE(launch.scenes().LoadNow("Bootstrap").empty());
        launch.AdvanceFrames(2);

        EXPECT_EQ(launch.scenes().activeSceneName(), c.scene) << "saved " << c.saved;
        EXPECT_EQ(launch.log().Contains("\"buildLvIndex\""), c.warned) << "saved " << c.saved;
        EXPECT_EQ(launch.prefs().GetInt("buildLvIndex"), c.saved) << "the save is left as it was";
    }
}

TEST_F(StartUpTest, ALaunchSceneReplacesTheSavedLevelAndChangesNothingSaved) {
    const Values saved{{"buildLvIndex", 1}, {"currentCoin", std::string("77")}};
    UseSave(saved);
    world.scenes().SetLaunchScene("Level2");
    ASSERT_TRUE(Launch());

    EXPECT_EQ(world.scenes().activeSceneName(), "Level2");
    // The working copy keeps the saved level although Level2 is active, so a later save would not
    // pick up the launch scene by accident.
    EXPECT_EQ(DataManager::instance->buildLvIndex, 1);
    EXPECT_EQ(store().stored(), saved);
    EXPECT_EQ(store().values(), saved);
}

TEST_F(StartUpTest, TheBootstrapSceneLoadedAgainKeepsTheFirstDataManager) {
    ASSERT_TRUE(Launch());
    DataManager* first = DataManager::instance.get();
    // Set in memory only: a DataManager that was replaced or loaded again would show 0 from the
    // empty store.
    first->currentGem = 9;
    ASSERT_TRUE(world.scenes().LoadNow("Bootstrap").empty());
    // Gives the second DataManager from the reloaded scene time to remove itself before the count
    // below.
    world.AdvanceFrames(2);

    EXPECT_EQ(DataManager::instance.get(), first);
    EXPECT_EQ(first->currentGem, 9);
    int dataManagers = 0;
    for (engine::GameObject* root : world.roots())
        dataManagers += root->GetComponent<DataManager>() != nullptr;
    EXPECT_EQ(dataManagers, 1);
}

// The shipped assets on a real save folder, launched twice.
TEST(StartUpOnShippedAssetsTest, BootstrapOpensTheGameSceneAndASecondLaunchKeepsTheSave) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                          ("island-state-test-" + std::to_string(::getpid()));
    // A folder left by an aborted run could hold gems, and the first launch expects none.
    std::filesystem::remove_all(saveDir);
    for (int run = 0; run < 2; ++run) {
        // Lives for one pass only, so the second launch gets a new world and can know the gems
        // just from the files.
        engine::World world(testing_support::TestSettings(ISLAND_ASSET_DIR));
        world.SetPrefs(engine::SqlitePrefsStore::Open(saveDir, world.log()));
        ASSERT_TRUE(world.scenes().LoadNow("Bootstrap").empty());
        world.AdvanceFrames(2);

        EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1) << "run " << run;
        EXPECT_EQ(world.scenes().activeSceneName(), "GameScene");
        ASSERT_NE(engine::Camera::Main(world), nullptr);
        // For a unit vector, below -0.5 means tilted more than 30 degrees under the horizon.
        EXPECT_LT(engine::Camera::Main(world)->transform().forward().y, -0.5f)
            << "looks down at the island";
        EXPECT_TRUE(world.faults().empty());
        EXPECT_FALSE(world.log().Contains("no DataManager"))
            << "the sound manager is created after it";
        ASSERT_NE(DataManager::instance, nullptr);
        if (run == 0) {
            EXPECT_EQ(DataManager::instance->currentGem, 0);
            DataManager::instance->currentGem = 4;
            // Changing the field touches the working copy alone; Save is what brings the 4 to the
            // second launch.
            DataManager::instance->Save();
        } else {
            EXPECT_EQ(DataManager::instance->currentGem, 4);
        }
    }
    // Runs after the loop, when both worlds and their stores are gone and no longer use the
    // folder.
    std::filesystem::remove_all(saveDir);
}

}  // namespace
