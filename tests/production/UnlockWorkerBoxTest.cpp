// Tests of a worker's crate: the saved picture restored, hiring by tap, inactive crates.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "production/UnlockWorkerBox.h"
#include "tests/support/TestWorld.h"

namespace production_test {
namespace {

// Builds a small world with one worker crate, a camera and an inactive worker, then checks what
// the saved number makes of crate and worker, and how SetUnlocked and a tap change it. The scene's
// constructor stores that number before the crate exists and steps the world once, so a test
// starts with the saved picture already restored. From there it calls SetUnlocked or TapCrate and
// compares the saved number with the active flags of the two objects.
constexpr const char* kKey = "workerBox_1";

// A worker crate in front of an orthographic camera, with its worker authored inactive.
struct WorkerCrateScene {
    engine::World world{testing_support::TestSettings()};
    engine::ScriptedInput input;
    engine::Camera* camera = nullptr;
    UnlockWorkerBox* crate = nullptr;
    engine::GameObject* workerObject = nullptr;

    WorkerCrateScene(int saved, bool crateAuthoredActive = true) {
        // A negative number leaves the key out altogether, which is a different start from a key
        // holding 0.
        if (saved >= 0) world.prefs().SetInt(kKey, saved);
        world.SetInputSource(&input);
        world.lifecycle().BeginBatch();
        engine::GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag(std::string(engine::Camera::kMainCameraTag));
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographic = true;
        workerObject = &world.CreateObject("Worker");
        workerObject->SetActive(false);
        engine::GameObject& crateObject = world.CreateObject("WorkerCrate");
        crate = &crateObject.AddComponent<UnlockWorkerBox>();
        // AddComponent returns before the key, collider and worker are set, so this wiring stays
        // inside the batch and the first step comes after it.
        crate->keystring = kKey;
        crate->tapDetectCollider = &crateObject.AddComponent<engine::BoxCollider>();
        crate->Worker = workerObject;
        crateObject.SetActive(crateAuthoredActive);
        world.lifecycle().EndBatch();
        world.Step(world.time().fixedStep());
    }
    bool crateShows() const { return crate->gameObject().activeSelf(); }
    // Gives -1 for a missing key, the same convention as the constructor and LoadCase, so one
    // comparison covers both.
    int Saved() { return world.prefs().HasKey(kKey) ? world.prefs().GetInt(kKey) : -1; }
    void TapCrate() {
        const glm::vec3 screen = camera->WorldToScreenPoint(crate->transform().position());
        // The tap is dated one fixed step ahead of the current time, so the frames advanced below
        // must carry the clock to it.
        input.Add(engine::ScriptedEvent::Tap(
            world.time().realtimeSinceStartup() + world.time().fixedStep(), {screen.x, screen.y}));
        world.AdvanceFrames(2);
    }
};

struct LoadCase {
    int saved;  // -1: no key
    bool crateShows, workerActive;
    int savedAfterSetUnlocked;
    bool crateShowsAfterSetUnlocked;
};

class UnlockWorkerBoxLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(UnlockWorkerBoxLoad, RestoresThePictureAndSetUnlockedActsOnlyOnAClosedCrate) {
    const LoadCase c = GetParam();
    WorkerCrateScene scene(c.saved);
    EXPECT_EQ(scene.crateShows(), c.crateShows);
    EXPECT_EQ(scene.workerObject->activeSelf(), c.workerActive);

    scene.crate->SetUnlocked();
    EXPECT_EQ(scene.Saved(), c.savedAfterSetUnlocked);
    EXPECT_EQ(scene.crateShows(), c.crateShowsAfterSetUnlocked);
    // Expects the same value as before the call: SetUnlocked may show the crate, but it leaves the
    // worker alone.
    EXPECT_EQ(scene.workerObject->activeSelf(), c.workerActive);
}

// With no key the crate starts hidden, and SetUnlocked saves 1 and shows it. A saved 1 already
// shows it, so the call changes nothing. A saved 2 is a hired worker: the crate stays hidden and
// the 2 is kept.
INSTANTIATE_TEST_SUITE_P(
    UnlockWorkerBox, UnlockWorkerBoxLoad,
    ::testing::Values(LoadCase{-1, false, false, 1, true}, LoadCase{1, true, false, 1, true},
                      LoadCase{2, false, true, 2, false},
                      // An unknown value is kept and the crate stays as authored.
                      LoadCase{9, true, false, 9, true}));

TEST(UnlockWorkerBox, ATapOnTheShowingCrateHiresTheWorker) {
    WorkerCrateScene scene(-1);
    scene.TapCrate();  // hidden: nothing to tap
    EXPECT_EQ(scene.Saved(), -1);

    scene.crate->SetUnlocked();
    scene.TapCrate();
    EXPECT_EQ(scene.Saved(), 2);
    EXPECT_TRUE(scene.workerObject->activeSelf());
    EXPECT_FALSE(scene.crateShows());
    EXPECT_EQ(scene.crate->gPPStatus, GPPStatus::Unlocked);
}

TEST(UnlockWorkerBox, ACrateAuthoredInactiveNeverOverwritesAHiredWorker) {
    // The crate object is already inactive when the batch ends, yet the stored 2 must still
    // activate the worker and must not be replaced by 1.
    WorkerCrateScene scene(2, false);
    scene.crate->SetUnlocked();  // the upgrade replayed at level start
    EXPECT_EQ(scene.Saved(), 2);
    EXPECT_TRUE(scene.workerObject->activeSelf());
    EXPECT_FALSE(scene.crateShows());
}

}  // namespace
}  // namespace production_test
