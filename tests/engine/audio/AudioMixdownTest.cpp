// Tests of the offline mix: one-shots, music started early, pauses, stops and unreadable clips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioMixdown.h"
#include "engine/audio/WavSamples.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioCall;
using engine::AudioCallKind;

constexpr int kRate = 1000;  // mix and clips alike, so one frame is one millisecond

// Clips are real WAV files in a temporary directory, and each test hands Render a list of timed
// calls, then reads single frames of the resulting samples. Because a frame is a millisecond, a
// call at time t shows up at frame (t - start) * 1000.
class AudioMixdownTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from deleting each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("island-mixdown-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A clip of these samples at kRate, on both channels.
    fs::path Clip(const std::string& name, const std::vector<std::int16_t>& samples) {
        fs::path file = dir / (name + ".wav");
        engine::AudioMixdown writer(kRate);
        std::vector<std::int16_t> stereo;
        // Each sample is written twice because stereo frames are interleaved, left then right.
        for (std::int16_t s : samples) stereo.insert(stereo.end(), {s, s});
        std::string why;
        EXPECT_TRUE(writer.WriteWav(file, stereo, why)) << why;
        return file;
    }
    // Pause, Resume and Stop leave out the file: they are tied to the sound they act on by the
    // voice number, which must match that of its Play call.
    static AudioCall Call(AudioCallKind kind, double time, std::uint64_t voice,
                          const fs::path& file = {}, float volumeScale = 1, bool loop = false) {
        AudioCall call;
        call.kind = kind;
        call.time = time;
        call.voice.voice = voice;
        call.voice.file = file;
        call.voice.clip = file.stem().string();
        call.voice.volumeScale = volumeScale;
        call.voice.loop = loop;
        return call;
    }
    // The left channel of frame `frame` of a mix.
    static int Left(const std::vector<std::int16_t>& mix, int frame) {
        return mix[static_cast<std::size_t>(frame) * 2];
    }
};

TEST_F(AudioMixdownTest, AOneShotSoundsFromItsTimeForItsLengthAtItsVolume) {
    const fs::path pop = Clip("pop", std::vector<std::int16_t>(100, 20000));  // 0.1 s
    AudioCall listener;
    listener.kind = AudioCallKind::SetListenerVolume;
    listener.listenerVolume = 0.5f;
    engine::AudioMixdown mixer(kRate);
    const auto mix =
        mixer.Render({listener, Call(AudioCallKind::PlayOneShot, 1.2, 1, pop, 0.5f)}, 1.0, 1.0);
    // Two samples for each of the 1000 frames.
    ASSERT_EQ(mix.size(), 2u * kRate);
    EXPECT_EQ(Left(mix, 199), 0);
    EXPECT_NEAR(Left(mix, 200), 5000, 2) << "20000 at volume 0.5 and listener 0.5";
    EXPECT_NEAR(Left(mix, 299), 5000, 2);
    EXPECT_EQ(Left(mix, 300), 0) << "the clip has ended";
    EXPECT_EQ(Left(mix, 999), 0);
}

TEST_F(AudioMixdownTest, MusicStartedBeforeTheClipIsHeardFromWhereItGotToAndObeysPauseAndStop) {
    std::vector<std::int16_t> ramp(100);
    // Each sample's value gives its place in the clip: 5000 means frame 50.
    for (int i = 0; i < 100; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 * i);
    const fs::path music = Clip("music", ramp);
    engine::AudioMixdown mixer(kRate);
    const auto mix = mixer.Render(
        {Call(AudioCallKind::Play, 0.0, 7, music, 1, true), Call(AudioCallKind::Pause, 0.6, 7),
         Call(AudioCallKind::Resume, 0.85, 7), Call(AudioCallKind::Stop, 0.95, 7)},
        0.25, 1.0);
    EXPECT_NEAR(Left(mix, 0), 100 * 50, 2)
        << "a quarter second in, looped twice and half way through";
    // Last frame before the pause: 599 ms into a 100 ms loop is place 99.
    EXPECT_NEAR(Left(mix, 349), 100 * 99, 2);
    EXPECT_EQ(Left(mix, 400), 0) << "paused";
    // The pause came at 600 ms, the start of a pass, so 50 frames after resuming the place is 50.
    EXPECT_NEAR(Left(mix, 650), 100 * 50, 2) << "resumed where it paused";
    EXPECT_EQ(Left(mix, 750), 0) << "stopped";
}

TEST_F(AudioMixdownTest, AClipThatCannotBeReadIsSilentAndNamed) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(dir / "broken.wav") << "not a wav";
    std::string why;
    EXPECT_FALSE(engine::WavSamples::Load(dir / "broken.wav", why));
    EXPECT_NE(why.find("RIFF"), std::string::npos) << why;
    engine::AudioMixdown mixer(kRate);
    // Render gets no error to return here; the unreadable voice just adds nothing to the mix.
    const auto mix =
        mixer.Render({Call(AudioCallKind::PlayOneShot, 0, 1, dir / "broken.wav")}, 0, 0.1);
    for (std::int16_t s : mix) ASSERT_EQ(s, 0);
}

}  // namespace
