// Tests of sound sources: overlapping one-shots, clip lengths, pause, stop and missing files.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AudioCallKind;

// tests/fixtures/sounds/blip.wav: 800 samples of 8-bit mono at 8000 Hz, 0.1 s.
const engine::AudioClipRef kBlip("blip", ISLAND_FIXTURE_DIR "/sounds/blip.wav");
// The same sound file under another name, so a test can tell a one-shot from the source's own clip
// while the lengths stay equal.
const engine::AudioClipRef kCoin("coin", ISLAND_FIXTURE_DIR "/sounds/blip.wav");

// Drives a source in a world whose audio backend records the calls it receives. Tests check both
// sides: what the source reports about itself, and which calls reached the mixer, in what order.
class AudioSourceTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::AudioSystem& audio = world.Service<engine::AudioSystem>();
    // Dereferenced unchecked, so the test settings must select the recording backend. The members
    // also depend on their order: world, then audio, then recorder.
    engine::RecordingAudioBackend& recorder = *audio.recording();
    engine::AudioSource& source = world.CreateObject("Sound").AddComponent<engine::AudioSource>();

    void SetUp() override { source.clip = kBlip; }

    // Lists the calls of every kind, so comparing with it also fails on an extra call, such as an
    // unwanted Stop.
    std::vector<AudioCallKind> Kinds() const {
        std::vector<AudioCallKind> kinds;
        for (const auto& call : recorder.calls()) kinds.push_back(call.kind);
        return kinds;
    }
};

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheSourceClipAlone) {
    source.PlayOneShot(kCoin, 0.3f);
    // Sets the two shots 0.02 s apart, well inside the 0.1 s the first one lasts, so both voices
    // are alive below.
    world.Step(0.02);
    source.PlayOneShot(kCoin, 0.25f);

    const auto shots = recorder.CallsOf(AudioCallKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].voice.clip, "coin");
    EXPECT_EQ(shots[0].voice.volumeScale, 0.3f);
    EXPECT_EQ(shots[1].voice.volumeScale, 0.25f);
    EXPECT_NE(shots[0].voice.voice, shots[1].voice.voice);
    EXPECT_EQ(shots[1].voice.sourcePath, "/Sound");
    EXPECT_DOUBLE_EQ(shots[1].time, 0.02);
    EXPECT_EQ(Kinds(),
              (std::vector<AudioCallKind>{AudioCallKind::PlayOneShot, AudioCallKind::PlayOneShot}));
    EXPECT_EQ(audio.voiceCount(), 2u);
    EXPECT_EQ(source.clip, kBlip);
    EXPECT_FALSE(source.isPlaying());  // one-shots are not the source's own clip
}

// One run of the clip: lastPlayingFrame is the last frame after Play on which the source must
// still report playing, and the next frame must end it.
struct DurationCase {
    float pitch;
    float timeScale;
    int lastPlayingFrame;  // of 0.02 s
};

TEST_F(AudioSourceTest, TheClipEndsAfterItsDurationOverPitchOnRealTime) {
    EXPECT_DOUBLE_EQ(audio.ClipDuration(kBlip), 0.1);
    // The clip lasts 0.1 s / pitch. Pitch 1 ends on frame 5; pitch 2 lasts 0.05 s, so it plays at
    // 0.04 s and is over at 0.06 s; pitch 0.5 lasts 0.2 s and ends on frame 10. A time scale of 0
    // gives the same 4 frames as 1, because sound follows real time.
    for (const DurationCase c : {DurationCase{1, 1, 4}, DurationCase{2, 1, 2},
                                 DurationCase{0.5f, 1, 9}, DurationCase{1, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        world.time().SetTimeScale(c.timeScale);
        source.pitch = c.pitch;
        source.Play();
        world.AdvanceFrames(c.lastPlayingFrame);
        EXPECT_TRUE(source.isPlaying());
        world.Step(0.02);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePlacePlayRestartsAndStopEndsEverything) {
    source.Play();
    world.AdvanceFrames(2);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // 0.4 s, four times the clip's length: if paused time counted, the clip would be over.
    world.AdvanceFrames(20);
    source.UnPause();
    world.AdvanceFrames(2);
    EXPECT_TRUE(source.isPlaying());  // 0.08 s of 0.1 s played
    world.Step(0.02);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    source.Play();  // restarts: the first voice is stopped
    // Ten times the clip's length, which only a looping sound outlasts.
    world.Advance(1.0);
    EXPECT_TRUE(source.isPlaying());
    source.PlayOneShot(kCoin);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Stop ended the one-shot as well as the looping clip.
    EXPECT_EQ(audio.voiceCount(), 0u);
    // The first Play has no Stop, as that sound ran out by itself. The restart gives Stop then
    // Play, and the final Stop call gives one Stop for each of the two live voices.
    EXPECT_EQ(Kinds(), (std::vector<AudioCallKind>{
                           AudioCallKind::Play, AudioCallKind::Pause, AudioCallKind::Resume,
                           AudioCallKind::Play, AudioCallKind::Stop, AudioCallKind::Play,
                           AudioCallKind::PlayOneShot, AudioCallKind::Stop, AudioCallKind::Stop}));
}

TEST_F(AudioSourceTest, TheMixerHearsOfChangedSettingsAndOfTheListener) {
    source.volume = 0.5f;
    source.loop = true;
    source.Play();
    // A copy, so it stays valid as later calls are added to the record.
    const auto play = recorder.calls().back();
    EXPECT_EQ(play.voice.clip, "blip");
    EXPECT_EQ(play.voice.file, kBlip.path());
    EXPECT_EQ(play.voice.volume, 0.5f);
    EXPECT_TRUE(play.voice.loop);

    source.mute = true;
    source.pitch = 1.5f;
    // The changed settings are passed on during the step. Muting arrives as one SetVolume of 0,
    // while the source's own volume field remains 0.5.
    world.Step(0.02);
    ASSERT_EQ(recorder.CallsOf(AudioCallKind::SetVolume).size(), 1u);
    EXPECT_EQ(recorder.CallsOf(AudioCallKind::SetVolume)[0].voice.volume, 0.0f);
    EXPECT_EQ(recorder.CallsOf(AudioCallKind::SetPitch)[0].voice.pitch, 1.5f);
    EXPECT_TRUE(source.isPlaying());  // muted sound goes on silently

    // Muting the whole system needs no step: it is recorded at once, as a listener volume of 0.
    audio.SetMuted(true);
    EXPECT_EQ(recorder.calls().back().kind, AudioCallKind::SetListenerVolume);
    EXPECT_EQ(recorder.calls().back().listenerVolume, 0.0f);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndDisablingStopsItsSounds) {
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(kCoin);
    // The one-shot on the disabled source left no call behind, just the warning below.
    EXPECT_EQ(Kinds(), (std::vector<AudioCallKind>{AudioCallKind::Play, AudioCallKind::Stop}));
    EXPECT_TRUE(world.log().Contains("AudioSource on /Sound: PlayOneShot on a disabled source"));
}

TEST_F(AudioSourceTest, AClipWhoseFileIsMissingIsAWarningAndLastsNoTime) {
    source.clip = engine::AudioClipRef("ghost", ISLAND_FIXTURE_DIR "/sounds/ghost.wav");
    source.Play();
    // Without a readable file the duration is zero, so the source is finished as soon as it
    // starts.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(world.log().Contains(
        "audio clip \"ghost\" (fixtures/sounds/ghost.wav): it cannot be opened"));
    EXPECT_EQ(recorder.CallsOf(AudioCallKind::Play).size(),
              1u);  // the mixer decides what it can play
}

}  // namespace
