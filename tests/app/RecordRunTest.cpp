#include "app/RecordRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CaptureRun.h"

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

TEST_F(RecordRunTest, WritesAPlayableH264VideoOfEveryFrame) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed (tools/install-deps.sh installs it)";
    options.out = dir / "clip.mp4";
    ASSERT_EQ(RunRecord(options), 0);
    EXPECT_EQ(Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                     "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " +
                     options.out.string()),
              "h264,180,320,30\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no partial file is left";
}

TEST_F(RecordRunTest, WritesNumberedPngFramesIntoAFolder) {
    options.out = dir / "frames";
    ASSERT_EQ(RunRecord(options), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(options.out), fs::directory_iterator()), 30);
    EXPECT_TRUE(fs::is_regular_file(options.out / CaptureFrameName(1)));
    EXPECT_TRUE(fs::is_regular_file(options.out / CaptureFrameName(30)));
}

TEST_F(RecordRunTest, RefusesAnOutputThatIsNeitherAVideoNorAFolderAndWritesNothing) {
    options.out = dir / "clip.avi";
    EXPECT_EQ(RunRecord(options), 2);
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
