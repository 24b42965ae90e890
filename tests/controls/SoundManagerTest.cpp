// Tests of the sound manager: effects at random volumes, switched-off sound, music and pauses.
#include <gtest/gtest.h>

#include "controls/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneLoader.h"
#include "tests/controls/SettingsScene.h"

namespace {

using engine::AudioCallKind;
using engine::HapticCallKind;
using engine::HapticPreset;

// Drives the sound manager of the loaded settings scene and checks what reaches the recording
// audio and haptics backends. Values queued in the world's random source before a call make
// volume, clip choice and pitch predictable. Sound is switched off either through saved values
// given to Load or through the DataManager flag followed by an update call. The last two tests
// change the setup itself: one builds a second manager into the world, the other runs a manager
// with no DataManager.
class SoundManagerTest : public controls_test::SettingsScene {
protected:
    SoundManager& sound() { return *SoundManager::instance; }
};

// Pairs a member function with the clip it has to play, so one loop can run the same checks on
// each effect.
struct EffectCase {
    void (SoundManager::*play)();
    const char* clip;
};

TEST_F(SoundManagerTest,
       EachEffectPlaysItsClipOnTheEffectsSourceAtAFreshVolumeBetweenTwoAndFourTenths) {
    Load();
    const std::vector<EffectCase> cases = {
        {&SoundManager::PlaybuttonSound, "button"},
        {&SoundManager::PlayBoxSound, "box"},
        {&SoundManager::PlayMissionCompletedSound, "missionCompleted"},
        {&SoundManager::PlayBubbleSound, "bubble"},
        {&SoundManager::PlayMoneySound, "money"},
        {&SoundManager::PlayUpgradeSound, "upgrade"},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.clip);
        audio().Clear();
        // Each play draws one number and uses it as the volume, so 0.2 and 0.4, the ends of the
        // range, come back as the two volume scales.
        world.random().Queue(0.2);
        (sound().*c.play)();
        world.random().Queue(0.4);
        (sound().*c.play)();  // at once: the two overlap
        const auto shots = audio().CallsOf(AudioCallKind::PlayOneShot);
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0].voice.clip, c.clip);
        EXPECT_EQ(shots[0].voice.sourcePath, "/SoundManager/Efx");
        EXPECT_FLOAT_EQ(shots[0].voice.volumeScale, 0.2f);
        EXPECT_FLOAT_EQ(shots[1].voice.volumeScale, 0.4f);
        EXPECT_FLOAT_EQ(shots[1].voice.pitch, 1.0f);
        // No Stop call means the second play did not cut off the first.
        EXPECT_TRUE(audio().CallsOf(AudioCallKind::Stop).empty());
    }
    EXPECT_FALSE(
        world.log().Contains("plays as 0 seconds"));  // every committed clip reads as a WAV

    audio().Clear();
    sound().audio_bubble = {};  // left unauthored: skipped silently
    // Comparing line counts shows that the skipped clip adds no warning of any kind.
    const std::size_t linesBefore = world.log().lines().size();
    sound().PlayBubbleSound();
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(world.log().lines().size(), linesBefore);
}

TEST_F(SoundManagerTest, SwitchedOffEffectsPlayNothingWhileVibrationsStillReachTheDevice) {
    Load({{"sfx", 1}});
    sound().PlayMoneySound();
    sound().PlaybuttonSound();
    sound().RandomizeSfx({sound().audio_box, sound().audio_money});
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(world.random().QueuedCount(), 0u);

    sound().PlayVibration_Light();
    sound().PlayVibration_Middle();
    sound().PlayVibration_Strong();
    const auto& calls = haptics().calls();
    ASSERT_EQ(calls.size(), 3u);
    // The light vibration is a constant buzz with explicit values, while the other two are
    // presets, so different fields are checked.
    EXPECT_EQ(calls[0].kind, HapticCallKind::Constant);
    EXPECT_FLOAT_EQ(calls[0].amplitude, 0.05f);
    EXPECT_FLOAT_EQ(calls[0].frequency, 0.05f);
    EXPECT_FLOAT_EQ(calls[0].duration, 0.05f);
    EXPECT_EQ(calls[1].preset, HapticPreset::SoftImpact);
    EXPECT_EQ(calls[2].preset, HapticPreset::RigidImpact);
}

TEST_F(SoundManagerTest, RandomizeSfxPicksAClipAndLeavesItsRandomPitchOnTheEffectsSource) {
    Load();
    // The clip index is drawn first and the pitch second, so the queue has to be filled in that
    // order. Index 1 of the three clips passed below is upgrade.
    world.random().Queue(1);     // the second clip
    world.random().Queue(1.05);  // the top of the pitch range
    sound().RandomizeSfx({sound().audio_box, sound().audio_upgrade, sound().audio_money});
    // The plain effect draws only a volume and leaves the pitch alone, which is why the 1.05 is
    // still there on the second shot.
    world.random().Queue(0.3);
    sound().PlayMoneySound();

    const auto shots = audio().CallsOf(AudioCallKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].voice.clip, "upgrade");
    EXPECT_FLOAT_EQ(shots[0].voice.volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(shots[0].voice.pitch, 1.05f);
    EXPECT_FLOAT_EQ(shots[1].voice.pitch, 1.05f);  // the pitch stays set for later effects

    sound().RandomizeSfx({});  // nothing to pick from
    EXPECT_EQ(audio().CallsOf(AudioCallKind::PlayOneShot).size(), 2u);

    // One StopSfx call is recorded once for each voice still sounding, not once for the source.
    sound().StopSfx();
    EXPECT_EQ(audio().CallsOf(AudioCallKind::Stop).size(),
              2u);  // both one-shots were still sounding
}

TEST_F(SoundManagerTest, MusicSavedOffDoesNotStart) {
    Load({{"music", 1}});
    // Runs a frame so that a late start would be caught as well as one in the create wave.
    Frames(1);
    EXPECT_TRUE(MusicCalls(AudioCallKind::Play).empty());
}

TEST_F(SoundManagerTest, MusicStartsOnCreateAndPausesAndPlaysWithTheMusicSetting) {
    Load();
    // No frame has been stepped yet, so this Play comes from the create wave itself.
    ASSERT_EQ(MusicCalls(AudioCallKind::Play).size(), 1u);
    EXPECT_EQ(MusicCalls(AudioCallKind::Play)[0].voice.clip, "music");
    EXPECT_TRUE(MusicCalls(AudioCallKind::Play)[0].voice.loop);
    Frames(2);

    DataManager::instance->m_isMusicOff = true;
    // Applies the flag set above: off pauses the music source, on plays it again.
    sound().UpdateMusicSetting();
    EXPECT_EQ(MusicCalls(AudioCallKind::Pause).size(), 1u);
    EXPECT_FALSE(sound().musicSource->isPlaying());
    sound().PlayMusic();  // off: nothing
    EXPECT_EQ(MusicCalls(AudioCallKind::Play).size(), 1u);

    DataManager::instance->m_isMusicOff = false;
    sound().UpdateMusicSetting();
    // Two in all: the Play at create and this one.
    EXPECT_EQ(MusicCalls(AudioCallKind::Play).size(), 2u);
    EXPECT_TRUE(sound().musicSource->isPlaying());
    sound().UpdateMusicSetting();  // already playing: nothing changes
    sound().ResumeMusic();
    EXPECT_EQ(MusicCalls(AudioCallKind::Play).size(), 2u);
    EXPECT_EQ(MusicCalls(AudioCallKind::Pause).size(), 1u);
}

// The object has its own name, so its path can be looked up apart from the first manager's. Both
// source fields point at its one child.
constexpr const char* kSecondSoundManager = R"({ "objects": [
  { "name": "LevelSound", "components": [ { "type": "SoundManager", "musicSource": "/LevelSound/Music",
                                           "efxSource": "/LevelSound/Music", "audio_button": "button" } ],
    "children": [ { "name": "Music", "components": [ { "type": "AudioSource", "clip": "music", "loop": true } ] } ] } ] })";

TEST_F(SoundManagerTest, ASecondSoundManagerDestroysItsOwnObjectAndLeavesTheFirstPlaying) {
    Load();
    SoundManager* first = SoundManager::instance.get();
    const auto read = engine::ReadSceneText(ISLAND_ASSET_DIR, kSecondSoundManager, "level.json");
    ASSERT_TRUE(read.problems.empty()) << read.problems.front();
    engine::BuildScene(world, *read.data);
    // The lookup below comes after a frame, so the test does not demand that the object vanish
    // during the build.
    Frames(1);

    EXPECT_EQ(world.Find("/LevelSound"), nullptr);
    EXPECT_EQ(SoundManager::instance.get(), first);
    // Counts over all sources on purpose: MusicCalls sees only /SoundManager/Music and would miss
    // a Play from /LevelSound/Music.
    EXPECT_EQ(audio().CallsOf(AudioCallKind::Play).size(), 1u);  // the first's music only
    EXPECT_TRUE(first->musicSource->isPlaying());
}

// Uses a world of its own, because the fixture's scene brings a DataManager with it.
TEST(SoundManagerWithoutDataManagerTest, WarnsAndStaysSilent) {
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    // The fields are set before EndBatch, so the manager has its sources and clip when the batch
    // closes.
    world.lifecycle().BeginBatch();
    engine::GameObject& object = world.CreateObject("SoundManager");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClipRef("music", ISLAND_ASSET_DIR "/sounds/music.wav");
    auto& sound = object.AddComponent<SoundManager>();
    sound.efxSource = &source;
    sound.musicSource = &source;
    sound.audio_money = source.clip;
    world.lifecycle().EndBatch();

    sound.PlayMoneySound();
    // Updating the setting with no DataManager must not bring the sound on, so the effect is tried
    // again after it.
    sound.UpdateSfxSetting();
    sound.PlayMoneySound();
    // Being empty covers the music at create as well as both effects.
    EXPECT_TRUE(world.Service<engine::AudioSystem>().recording()->calls().empty());
    EXPECT_TRUE(world.log().Contains(
        "SoundManager on /SoundManager: no DataManager to read the saved settings"));
    EXPECT_EQ(SoundManager::instance.get(), &sound);
}

}  // namespace
