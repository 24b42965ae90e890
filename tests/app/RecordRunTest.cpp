// Tests of `island record`: video with sound in sync, PNG folders, failing ffmpeg, bad output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CaptureRun.h"
#include "app/RecordRun.h"
#include "engine/audio/WavInfo.h"
#include "engine/sdl/Picture.h"

namespace fs = std::filesystem;

namespace {

class RecordRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("island-record-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.assetDir = ISLAND_ASSET_DIR;
        options.scene = "DemoCoins";
        options.script = fs::path(ISLAND_ASSET_DIR) / "demo-scripts" / "DemoCoins.txt";
        options.seconds = 3;
        options.fps = 10;
        options.size = {180, 320};
        options.seed = 3;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Output(const std::string& command) {
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
            pclose(pipe);
        }
        return text;
    }

    fs::path dir;
    RecordOptions options;
};

bool HaveFfmpeg() {
    return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") ==
           0;
}

// What ffmpeg writes to its standard output for `arguments`, as values of type T.
template <typename T>
std::vector<T> Decoded(const std::string& arguments) {
    std::vector<T> values;
    if (FILE* pipe = popen(("ffmpeg -v error " + arguments).c_str(), "r")) {
        T buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, sizeof buffer[0], 4096, pipe)) > 0)
            values.insert(values.end(), buffer, buffer + n);
        pclose(pipe);
    }
    return values;
}

// The clip's sound, decoded to mono 16-bit samples at `rate`.
std::vector<std::int16_t> DecodedSound(const fs::path& clip, int rate) {
    return Decoded<std::int16_t>("-i " + clip.string() + " -map 0:a:0 -f s16le -ac 1 -ar " +
                                 std::to_string(rate) + " -");
}

// The clip's first frame, three bytes a pixel, rows from the top.
std::vector<std::uint8_t> DecodedFirstFrame(const fs::path& clip) {
    return Decoded<std::uint8_t>("-i " + clip.string() +
                                 " -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
}

// The mean difference in levels of 255 between a picture's colours and `rgb`'s, pixel by pixel.
double MeanDifference(const engine::sdl::Picture& picture, const std::vector<std::uint8_t>& rgb) {
    double sum = 0;
    for (std::size_t p = 0; p * 4 < picture.pixels.size() && p * 3 + 2 < rgb.size(); ++p)
        for (std::size_t c = 0; c < 3; ++c)
            sum += std::abs(picture.pixels[p * 4 + c] - rgb[p * 3 + c]);
    return sum / static_cast<double>(rgb.size());
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
}

TEST_F(RecordRunTest, WritesAnH264VideoOfEveryFrameWithTheGamesSoundInSync) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed (tools/install-deps.sh installs it)";
    // The script opens the first slot's crate at 1.5 s (shown from 1.4 s at 10 frames a second):
    // its sound is heard over the music then, as it is not in the same island left alone.
    options.scene = "DemoUnlock";
    options.out = dir / "alone";
    ASSERT_EQ(RunRecord(options), 0);
    options.script = fs::path(ISLAND_ASSET_DIR) / "demo-scripts" / "DemoUnlock.txt";
    options.out = dir / "clip.mp4";
    ASSERT_EQ(RunRecord(options), 0);
    EXPECT_EQ(Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                     "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " +
                     options.out.string()),
              "h264,180,320,30\n");
    EXPECT_EQ(
        Output("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 " +
               options.out.string()),
        "aac\n");
    constexpr int kRate = 8000;
    const std::vector<std::int16_t> sound = DecodedSound(options.out, kRate);
    const std::vector<std::int16_t> alone = DecodedSound(dir / "alone" / kRecordedSoundFile, kRate);
    EXPECT_NEAR(double(sound.size()) / kRate, 3.0, 0.05) << "as long as the clip";
    EXPECT_GT(Rms(alone, 0, kRate), 0.01) << "the music plays from the start";
    const std::size_t from = kRate * 14 / 10, to = kRate * 18 / 10;
    EXPECT_GT(Rms(sound, from, to), 1.5 * Rms(alone, from, to)) << "the crate is heard as it opens";
    EXPECT_NEAR(Rms(sound, 0, kRate), Rms(alone, 0, kRate), 0.01)
        << "and nothing else differs before it";
    // Upright and in its colours: the video's first frame is the first frame drawn, but for
    // the encoder's loss.
    std::string why;
    const auto drawn = engine::sdl::Picture::Load(dir / "alone" / CaptureFrameName(1), why);
    ASSERT_TRUE(drawn) << why;
    const std::vector<std::uint8_t> shown = DecodedFirstFrame(options.out);
    ASSERT_EQ(shown.size(), std::size_t{180 * 320 * 3});
    EXPECT_LT(MeanDifference(*drawn, shown), 10.0) << "about 4 upright, 39 upside down";
    fs::remove_all(dir / "alone");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no partial file is left";
}

TEST_F(RecordRunTest, WritesNumberedPngFramesIntoAFolderWithTheSoundBeside) {
    options.out = dir / "frames";
    ASSERT_EQ(RunRecord(options), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(options.out), fs::directory_iterator()), 31);
    EXPECT_TRUE(fs::is_regular_file(options.out / CaptureFrameName(1)));
    EXPECT_TRUE(fs::is_regular_file(options.out / CaptureFrameName(30)));
    std::string why;
    const auto sound = engine::WavInfo::ReadFile(options.out / kRecordedSoundFile, why);
    ASSERT_TRUE(sound) << why;
    EXPECT_DOUBLE_EQ(sound->duration, 3.0);
    EXPECT_EQ(sound->channels, 2);
}

TEST_F(RecordRunTest, AFailingFfmpegExitsTwoAndLeavesNothing) {
    // An ffmpeg that writes part of its output and then fails, found first on the PATH.
    const fs::path bin =
        fs::temp_directory_path() / ("island-fake-ffmpeg-" + std::to_string(getpid()));
    fs::create_directories(bin);
    {
        std::ofstream fake(bin / "ffmpeg");
        fake << "#!/bin/sh\nfor last; do :; done\ncat >/dev/null\necho half > \"$last\"\nexit 1\n";
    }
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    options.out = dir / "clip.mp4";
    const int code = RunRecord(options);
    setenv("PATH", path.c_str(), 1);
    fs::remove_all(bin);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(RecordRunTest, RefusesABadOutputBeforeStartingAndWritesNothing) {
    for (const fs::path& out : {dir / "clip.avi", dir / "no-such-folder" / "clip.mp4"}) {
        options.out = out;
        EXPECT_EQ(RunRecord(options), 2) << out;
        EXPECT_TRUE(fs::is_empty(dir)) << out;
    }
}

}  // namespace
