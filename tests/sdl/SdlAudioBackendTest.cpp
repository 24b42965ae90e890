// Tests of the SDL mixer: overlapping one-shots, pauses, many voices and unloadable clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/log/Log.h"
#include "engine/sdl/SdlAudioBackend.h"

namespace {

// The backend over SDL's silent audio driver, which mixes like a real device. The clip is the
// game's music (16 s long), so no voice ends on its own while a test looks at it.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    // Declared before the mixer that is built with it, so the log is destroyed after the mixer.
    engine::Log log;
    std::unique_ptr<engine::sdl::SdlAudioBackend> mixer;

    // The order matters: SDL picks its audio driver while the subsystem starts, so the hint has to
    // be set before that. The mixer is opened last, once there is a driver to open.
    void SetUp() override {
        // Only the echo is turned off. Lines still collect in the log, where the test of the
        // missing clip counts them.
        log.SetEchoToStderr(false);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        mixer = std::make_unique<engine::sdl::SdlAudioBackend>(log);
        ASSERT_TRUE(mixer->open());
    }
    // The mixer goes first, while the audio subsystem it was opened on is still running.
    // GoogleTest also calls this when an assertion in SetUp failed; the pointer may then be null,
    // and resetting it does nothing.
    void TearDown() override {
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Builds a fresh request on each call. The tests start, pause and stop a sound with separate
    // objects, so a voice has to be recognised by its id and not by the object passed in.
    static engine::AudioVoice Voice(std::uint64_t id, bool loop = false, bool oneShot = false,
                                    const std::string& file = "music.wav") {
        engine::AudioVoice voice;
        voice.source = 1;
        voice.voice = id;
        voice.clip = std::filesystem::path(file).stem().string();
        voice.file = std::filesystem::path(ISLAND_ASSET_DIR) / "sounds" / file;
        voice.loop = loop;
        voice.oneShot = oneShot;
        voice.sourcePath = "/SoundManager/MusicSource";
        return voice;
    }
};

TEST_F(SdlAudioBackendTest, OneShotsOverlapAndAPausedVoiceResumesUntilStopped) {
    mixer->PlayOneShot(Voice(1, false, true));
    mixer->PlayOneShot(Voice(2, false, true));
    mixer->Play(Voice(3, true));
    EXPECT_TRUE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    EXPECT_TRUE(mixer->IsSounding(3));

    mixer->Pause(Voice(3, true));
    EXPECT_TRUE(mixer->IsPaused(3));
    EXPECT_FALSE(mixer->IsSounding(3));
    EXPECT_TRUE(mixer->IsSounding(1)) << "pausing one voice leaves the others";
    mixer->Resume(Voice(3, true));
    EXPECT_TRUE(mixer->IsSounding(3));

    // Stopping ends both states: the voice must be neither sounding nor paused, or the later
    // Resume could bring it back.
    mixer->Stop(Voice(3, true));
    EXPECT_FALSE(mixer->IsSounding(3));
    EXPECT_FALSE(mixer->IsPaused(3));
    mixer->Stop(Voice(3, true));  // again: nothing left to stop
    mixer->Resume(Voice(3, true));
    EXPECT_FALSE(mixer->IsSounding(3)) << "a stopped voice does not come back";
}

TEST_F(SdlAudioBackendTest, MoreVoicesThanTheFirstChannelsAllSound) {
    // All 40 are started before the first is checked, so they have to sound at the same time. A
    // mixer that took a channel from an early voice to serve a late one would fail for that id.
    for (std::uint64_t id = 1; id <= 40; ++id) mixer->PlayOneShot(Voice(id, false, true));
    for (std::uint64_t id = 1; id <= 40; ++id) EXPECT_TRUE(mixer->IsSounding(id)) << id;
}

TEST_F(SdlAudioBackendTest, AClipThatCannotBeLoadedIsOneWarningThenSilence) {
    mixer->PlayOneShot(Voice(1, false, true, "missing.wav"));
    mixer->PlayOneShot(Voice(2, false, true, "missing.wav"));
    EXPECT_FALSE(mixer->IsSounding(1));
    EXPECT_FALSE(mixer->IsSounding(2));
    // Two failed plays of one file leave a single line. This is an ASSERT because the checks below
    // call front(), which is undefined on an empty list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().text.find("missing.wav"), std::string::npos);
    // The path comes from Voice(): the warning has to name the object that asked for the sound as
    // well as the file.
    EXPECT_NE(log.lines().front().text.find("/SoundManager/MusicSource"), std::string::npos);
}

}  // namespace
