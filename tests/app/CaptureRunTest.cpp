// `island play --capture`: frames of a level rendered offscreen and written as numbered PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "app/CaptureRun.h"
#include "app/Launch.h"
#include "engine/camera/Screen.h"
#include "engine/sdl/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace {

namespace fs = std::filesystem;

// Captures a small level through RunCapture and checks the exit code, the files written and the
// pixels in them. The fixture gives each test its own temporary folder and valid options, which a
// test then alters. For the layout check the same level is launched again as a live world, and the
// captured frame is sampled where that world places the coin icon.
constexpr const char* kScene = "tests/LoopIsland";
constexpr const char* kCoinIcon = "/GameManager/Canvas/Counters/CoinIcon";

struct Rgb {
    int r, g, b;
};

struct Png {
    engine::sdl::Picture image;

    // A failed load only prints the reason, so a test must check the size before it reads pixels.
    explicit Png(const fs::path& file) {
        std::string why;
        if (auto read = engine::sdl::Picture::Load(file, why)) image = std::move(*read);
        else std::fprintf(stderr, "%s\n", why.c_str());
    }
    int width() const { return image.width; }
    int height() const { return image.height; }
    // Red, green, blue at a screen point (pixels from the bottom-left).
    Rgb At(glm::vec2 screen) const {
        // Picture rows count from the top, so y is flipped: at height 960, screen y 0 reads row
        // 959.
        const engine::sdl::Rgba p =
            image.PixelAt(static_cast<int>(screen.x), height() - 1 - static_cast<int>(screen.y));
        return {p.r, p.g, p.b};
    }
};

class CaptureRunTest : public ::testing::Test {
protected:
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    fs::path dir = fs::path(testing::TempDir()) /
                   ("capture-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CaptureOptions options;

    void SetUp() override {
        fs::remove_all(dir);
        options.assetDir = ISLAND_ASSET_DIR;
        options.scene = kScene;
        options.seed = 1;
        // The folder is not created here, so its absence after a refused run shows that nothing
        // was written.
        options.outputDir = dir / "frames";
        options.frames = 3;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

TEST_F(CaptureRunTest, WritesNumberedFramesOfTheLevelWithTheHudWhereItIsLaidOut) {
    ASSERT_EQ(RunCapture(options), 0);
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_TRUE(fs::exists(options.outputDir / CaptureFrameName(frame)));
    EXPECT_EQ(CaptureFrameName(12), "frame_00012.png");
    EXPECT_FALSE(fs::exists(options.outputDir / CaptureFrameName(4)));

    const Png last(options.outputDir / CaptureFrameName(3));
    ASSERT_EQ(last.width(), 540);
    ASSERT_EQ(last.height(), 960);
    std::set<int> colours;
    // Sampling every 8 pixels gives 68 by 120 points, enough to tell a drawn scene from a plain
    // fill.
    for (float y = 0; y < 960; y += 8)
        for (float x = 0; x < 540; x += 8) {
            const Rgb p = last.At({x, y});
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 30u) << "not a blank frame";

    // Where the layout puts the coin icon at this size, the frame shows its gold.
    std::unique_ptr<engine::World> world =
        Launch({ISLAND_ASSET_DIR, std::nullopt, std::string(kScene), 1});
    ASSERT_TRUE(world);
    // The size must match the capture's before the frames run, or the icon's rectangle would not
    // line up with the picture. Three frames match the third capture.
    world->Service<engine::Screen>().SetSize(540, 960);
    world->AdvanceFrames(3);
    const engine::GameObject* icon = world->Find(kCoinIcon);
    ASSERT_NE(icon, nullptr);
    const Rgb middle = last.At(icon->GetComponent<engine::RectTransform>()->ScreenRect().centre());
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 140);
    EXPECT_LT(middle.b, 120);
}

TEST_F(CaptureRunTest, ABadScriptOrAnUnwritableFolderIsRefusedWithoutFrames) {
    // The tap has only one coordinate, so the script is refused with code 2 before the output
    // folder is made.
    options.script = Write("bad.txt", "0.5 tap 10\n");
    EXPECT_EQ(RunCapture(options), 2);
    EXPECT_FALSE(fs::exists(options.outputDir));

    options.script = Write("good.txt", "0.02 tap @/CoconutStation\n");
    // The script is valid here, but a plain file sits at the output path, which gives code 1
    // instead.
    options.outputDir = Write("in-the-way", "a file, not a folder");
    EXPECT_EQ(RunCapture(options), 1);
}

}  // namespace
