// A new player's first minute on the first island: what to tap is shown, and a purchase answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ParticleEffect.h"
#include "engine/world/World.h"

namespace {

// Plays the real GameScene without a window and taps it as a player would, through scripted
// presses at the place where an object appears on screen. The fixture launches the world and
// attaches the input; the test then waits for the arrow, opens the menu, buys the station and
// opens its crate, each step needing the one before. Sound and vibration are judged by how much
// the recorded calls grow across a tap.
constexpr const char* kStation = "/CoconutStation";

class FirstMinuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No save folder is given, so the player starts new, and the seed is fixed at 1 so that
        // runs repeat.
        world = Launch({ISLAND_ASSET_DIR, std::nullopt, std::string("GameScene"), 1});
        ASSERT_TRUE(world);
        world->SetInputSource(&input);
        world->Service<engine::Screen>().SetSize(1080, 1920);
        world->AdvanceFrames(3);
    }
    // The press falls one fixed step ahead and the release two steps after it, inside the six
    // frames then played. A failed assertion here leaves only this helper, so the test itself
    // carries on.
    void Tap(const std::string& path) {
        const std::optional<glm::vec2> at = ScreenPointOf(*world, path);
        ASSERT_TRUE(at) << path << " is not on screen";
        const double t = world->time().realtimeSinceStartup() + world->time().fixedStep();
        input.Add(engine::ScriptedEvent::Press(t, *at));
        input.Add(engine::ScriptedEvent::Release(t + 2 * world->time().fixedStep()));
        world->AdvanceFrames(6);
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = world->Find(path);
        return object && object->activeInHierarchy();
    }
    std::size_t SoundsPlayed() const {
        return world->Service<engine::AudioSystem>()
            .recording()
            ->CallsOf(engine::AudioCallKind::PlayOneShot)
            .size();
    }
    std::size_t Vibrations() const {
        return world->Service<engine::Haptics>().recording()->calls().size();
    }

    // Declared before `world`, which is given a pointer to it: members are destroyed in reverse
    // order, so the world goes first.
    engine::ScriptedInput input;
    std::unique_ptr<engine::World> world;
};

TEST_F(FirstMinuteTest, TheFirstStationPointsItselfOutAndItsPurchaseAndCrateAnswer) {
    const std::string arrow = std::string(kStation) + "/UnlockMenu/Arrow";
    // At 50 frames a second, 50 * 30 = 1500 frames are the half minute allowed; the wait ends as
    // soon as the arrow is active.
    for (int frame = 0; frame < 50 * 30 && !Active(arrow); ++frame) world->AdvanceFrames(1);
    ASSERT_TRUE(Active(arrow))
        << "within half a minute the station the player can afford shows its arrow";
    world->AdvanceFrames(10);
    EXPECT_TRUE(ScreenPointOf(*world, arrow)) << "where the camera shows it";

    // Where a new player taps: the locked plot on the ground, not only the sign above it.
    Tap(std::string(kStation) + "/UnlockFrame/Outline");
    ASSERT_TRUE(Active(std::string(kStation) + "/UnlockMenu/Ui/Menu"))
        << "the plot opens the station's menu";
    // Counted after the menu has opened, so that sounds from opening it are not taken for the
    // purchase's.
    const std::size_t sounds = SoundsPlayed(), vibrations = Vibrations();
    Tap(std::string(kStation) + "/UnlockMenu/Ui/Menu/Buy");
    world->AdvanceFrames(50);
    EXPECT_GT(SoundsPlayed(), sounds) << "the purchase is heard";
    EXPECT_GT(Vibrations(), vibrations) << "and felt";
    EXPECT_TRUE(Active(std::string(kStation) + "/Table")) << "the station appears";
    const std::string crate = std::string(kStation) + "/Slot1/Crate";
    ASSERT_TRUE(Active(crate)) << "its first slot waits behind a crate";

    // Counted afresh, or the purchase's own sounds would satisfy the check on the crate.
    const std::size_t beforeCrate = SoundsPlayed();
    Tap(crate);
    bool smoke = false;
    for (const engine::ParticleEffect* effect : world->FindComponents<engine::ParticleEffect>())
        smoke = smoke || effect->isPlaying();
    EXPECT_TRUE(smoke) << "the crate opens in smoke";
    EXPECT_GT(SoundsPlayed(), beforeCrate);
}

}  // namespace
