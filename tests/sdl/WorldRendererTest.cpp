// Tests of whole rendered frames: a level with its HUD, few GL calls, depth, smoothed edges.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/GlContext.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::sdl::OffscreenTarget;
using engine::sdl::Rgba;
using engine::sdl::WorldRenderer;

// Set ISLAND_FRAME_DIR to keep the frames these tests draw, to look at them.
void Keep(const OffscreenTarget& target, const char* name) {
    // Without the variable nothing is written. The result of SavePng is not checked, so a folder
    // that cannot be written does not fail a test.
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) / (std::string(name) + ".png"));
}

// The pixel under a screen point (pixels from the bottom-left, as the camera and UI give them).
Rgba At(const OffscreenTarget& target, glm::vec2 screen) {
    // PixelAt counts rows from the top, so y is turned over: in a frame 300 high, screen y 0 is
    // row 299 and y 105 is row 194. The casts drop the fraction.
    return target.PixelAt(static_cast<int>(screen.x),
                          target.height() - 1 - static_cast<int>(screen.y));
}

// Bounds instead of an exact colour, so a somewhat darker red still passes while sky, green and
// blends with much sky in them do not.
bool Reddish(Rgba p) { return p.r > 150 && p.g < 80 && p.b < 80; }

TEST(WorldRendererLevel, FrameOfALevelShowsTheIslandAndTheHudWhereItIsLaidOut) {
    engine::World world(testing_support::TestSettings(ISLAND_ASSET_DIR));
    ASSERT_TRUE(testing_support::LaunchInto(world, "tests/LoopIsland"));
    world.AdvanceFrames(30);
    OffscreenTarget target(540, 960);
    WorldRenderer renderer(target, ISLAND_ASSET_DIR);
    renderer.Draw(world);
    Keep(target, "LoopIsland");

    // The icon's rectangle is used below as pixels of the target, which only works while the
    // world's screen is as wide as the target.
    EXPECT_EQ(world.Service<engine::Screen>().width(), 540);
    // Every eighth pixel both ways is enough, 68 * 120 samples. Red, green and blue are packed
    // into one number so that the set counts distinct colours; alpha is left out.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < target.height(); y += 8)
        for (int x = 0; x < target.width(); x += 8) {
            const Rgba p = target.PixelAt(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 30u)
        << "a level frame has the sea, the island, its stations and the HUD";

    // The coin icon of the HUD: its picture's gold at the middle of its laid-out rectangle.
    auto* icon = world.Find("/GameManager/Canvas/Counters/CoinIcon");
    ASSERT_NE(icon, nullptr);
    const engine::UiRect rect = icon->GetComponent<engine::RectTransform>()->ScreenRect();
    // UI rectangles are measured from the bottom, so this asks for the top fifth of the frame,
    // above y = 768.
    EXPECT_GT(rect.min.y, 960 * 0.8f) << "the counters sit along the top";
    const Rgba middle = At(target, rect.centre());
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 140);
    EXPECT_LT(middle.b, 120);
    EXPECT_TRUE(testing_support::Complaints(world).empty());
    EXPECT_EQ(engine::sdl::TakeGlErrors(), "");
    // The upper limit alone would also pass for a frame that drew nothing.
    EXPECT_GT(renderer.stats().drawCalls, 0);
    EXPECT_LE(renderer.stats().drawCalls, 150) << "the frame is batched";
}

// Every island the game ships (a scene with a camera on the world: the levels, the advert demos
// and the test islands), by the name it loads under.
std::vector<std::string> ShippedIslands() {
    // Called while GoogleTest registers the tests, before any of them runs, so a new scene file
    // gets its test without a change here. A missing scenes folder makes the directory iterator
    // throw.
    std::vector<std::string> names;
    const std::filesystem::path scenes = std::filesystem::path(ISLAND_ASSET_DIR) / "scenes";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        // A plain text search, without parsing the JSON: a scene counts as an island if the quoted
        // tag stands anywhere in its file.
        if (text.find("\"MainCamera\"") != std::string::npos)
            names.push_back(
                std::filesystem::relative(entry.path(), scenes).replace_extension().string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

class WorldRendererShippedIsland : public testing::TestWithParam<std::string> {};

TEST_P(WorldRendererShippedIsland, AFrameDrawsWithoutAGlErrorInFewCalls) {
    engine::World world(testing_support::TestSettings(ISLAND_ASSET_DIR));
    ASSERT_TRUE(testing_support::LaunchInto(world, GetParam()));
    world.AdvanceFrames(10);
    OffscreenTarget target(270, 480);
    WorldRenderer renderer(target, ISLAND_ASSET_DIR);
    renderer.Draw(world);
    // The scene's name may contain folders, and a slash would send the picture to a subfolder.
    // "tests/LoopIsland" is kept as "Island-tests-LoopIsland".
    std::string file = GetParam();
    std::replace(file.begin(), file.end(), '/', '-');
    Keep(target, ("Island-" + file).c_str());
    EXPECT_EQ(engine::sdl::TakeGlErrors(), "");
    EXPECT_GT(renderer.stats().triangles, 100);
    EXPECT_LE(renderer.stats().drawCalls, 150);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(testing_support::Complaints(world).empty())
        << testing_support::Complaints(world).front();
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorldRendererShippedIsland, testing::ValuesIn(ShippedIslands()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so "tests/LoopIsland" becomes "tests_LoopIsland".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// A small world seen by one camera from (0, 0, -10) looking along +z, over a clear sky.
struct Stage {
    // The members declared below are already built when this body runs, so the world is ready to
    // take objects. A size of 5 is half the height of the orthographic view: 10 units over 300
    // pixels, or 30 pixels to a unit, with (0, 0) in the middle of the frame.
    explicit Stage(bool orthographic) {
        auto& eye = world.CreateObject("Eye");
        eye.SetTag(std::string(engine::Camera::kMainCameraTag));
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5;
    }
    // Returns the shape inside the world, so that a test can still turn or change it before
    // Draw().
    engine::Shape& Box(glm::vec3 at, engine::Colour colour, float size = 1) {
        auto& shape = world.CreateObject("Box").AddComponent<engine::Shape>();
        shape.transform().SetPosition(at);
        shape.size = glm::vec3(size);
        shape.colour = colour;
        return shape;
    }
    // Call it after the objects are set up: it runs one frame of the world and then draws the
    // result, which is what At() reads.
    void Draw() {
        world.AdvanceFrames(1);
        renderer.Draw(world);
    }
    // Drops the depth and keeps pixels from the bottom-left, the form At() takes. Tests look up
    // colours through this, so the camera's projection and the renderer's have to agree.
    glm::vec2 ScreenOf(glm::vec3 point) const {
        return glm::vec2(camera->WorldToScreenPoint(point));
    }

    // The order of these members matters: the renderer is built on the target and so comes after
    // it. Destruction runs the other way, with the renderer first and the world last.
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    engine::Camera* camera = nullptr;
    OffscreenTarget target{200, 300};
    WorldRenderer renderer{target, ISLAND_ASSET_DIR};
};

class WorldRendererProjection : public testing::TestWithParam<bool> {};

// Runs once for each projection; the parameter goes straight to Stage as its orthographic flag.
TEST_P(WorldRendererProjection, ShapesAndSpritesLandWhereTheCameraProjectsThem) {
    Stage stage(GetParam());
    // The two stand on opposite sides both ways, so a mirrored or upside-down frame fails. In the
    // orthographic view the box is at 100 + 2 * 30 = 160 and 150 - 1.5 * 30 = 105, and the sprite
    // is at (40, 210).
    const glm::vec3 boxAt{2, -1.5f, 0}, spriteAt{-2, 2, 0};
    stage.Box(boxAt, {1, 0, 0, 1});
    auto& sprite = stage.world.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
    sprite.transform().SetPosition(spriteAt);
    sprite.billboard = true;
    sprite.colour = {0, 0, 1, 1};  // no picture: a plain rectangle in its colour
    stage.Draw();
    Keep(stage.target, GetParam() ? "ProjectionOrthographic" : "ProjectionPerspective");

    EXPECT_TRUE(Reddish(At(stage.target, stage.ScreenOf(boxAt))));
    const Rgba blue = At(stage.target, stage.ScreenOf(spriteAt));
    EXPECT_TRUE(blue.b > 200 && blue.r < 60)
        << int(blue.r) << " " << int(blue.g) << " " << int(blue.b);
    // The box's place mirrored left to right must not be red, which also rules out a frame that is
    // red all over.
    EXPECT_FALSE(Reddish(At(stage.target, stage.ScreenOf({-2, -1.5f, 0}))));
}

TEST_P(WorldRendererProjection, TheNearerShapeCoversTheFartherWhicheverCameFirst) {
    // The camera is at z = -10, so the red box at -2 is 8 units away and the green one at 2 is 12.
    // Making them in both orders, each on a new stage, shows that depth decides and not the order
    // of drawing.
    for (bool nearFirst : {false, true}) {
        Stage stage(GetParam());
        const engine::Colour red{1, 0, 0, 1}, green{0, 1, 0, 1};
        if (nearFirst) stage.Box({0, 0, -2}, red);
        stage.Box({0, 0, 2}, green, 3);
        if (!nearFirst) stage.Box({0, 0, -2}, red);
        stage.Draw();
        EXPECT_TRUE(Reddish(At(stage.target, stage.ScreenOf({0, 0, -2}))))
            << "near box made first: " << nearFirst;
    }
}

TEST(WorldRendererEdges, ASlantedEdgeIsSmoothedWhileFlatAreasKeepTheirColours) {
    Stage stage(true);
    auto& box = stage.Box({0, 0, 0}, {1, 0, 0, 1}, 4);
    // Turned about the viewing axis, the box has no edge in line with the pixel grid. An upright
    // edge could fall exactly between two columns and show no blend.
    box.transform().SetLocalEulerAngles({0, 0, 20});
    stage.Draw();
    Keep(stage.target, "SlantedEdge");
    // Along one row across the box's slanted left edge: sky, then a blend, then the box's red.
    const int row = stage.target.height() / 2;
    int blends = 0;
    // The left half is enough: the box is 120 pixels wide, and its tilted edge crosses the middle
    // row near column 36, about 2 / cos 20 = 2.13 units left of the centre.
    for (int x = 0; x < stage.target.width() / 2; ++x) {
        const Rgba p = stage.target.PixelAt(x, row);
        if (p.g > 20 && p.g < 200) ++blends;  // sky has 224 green, the box none
    }
    EXPECT_GE(blends, 1) << "the edge is a step in sky and red alone";
    EXPECT_TRUE(Reddish(At(stage.target, stage.ScreenOf({0, 0, 0}))));
    EXPECT_EQ(stage.target.PixelAt(2, 2), stage.target.PixelAt(3, 3)) << "the sky stays one colour";
}

TEST(WorldRendererSprites, APictureDrawnFarSmallerThanMadeShowsItsMeanColour) {
    // Columns one texel wide, black and white by turns: drawn at a tenth of its size, only its
    // smaller levels can show the grey mean; the full picture sampled alone shows the stripes, and
    // a texture without those levels shows black.
    testing_support::TempFolder folder("stripes");
    constexpr int kSize = 64;
    SDL_Surface* stripes =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(stripes, nullptr);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Rows are stepped by the surface's pitch, which may be larger than the 4 * 64 bytes
            // of pixels. RGBA32 puts red, green, blue and alpha in that byte order on every
            // machine.
            auto* p = static_cast<std::uint8_t*>(stripes->pixels) + y * stripes->pitch + 4 * x;
            // Odd columns are white and even ones black, so the mean is about 127.
            p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
            p[3] = 255;
        }
    const std::filesystem::path file = folder.path() / "Stripes.png";
    ASSERT_EQ(IMG_SavePNG(stripes, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(stripes);

    Stage stage(true);
    auto& sprite = stage.world.CreateObject("Stripes").AddComponent<engine::SpriteRenderer>();
    sprite.sprite = {"Stripes", file};
    sprite.size = {0.2f, 0.2f};  // 6 pixels across for 64 texels
    sprite.billboard = true;
    sprite.colour = {1, 1, 1, 1};
    stage.Draw();
    const glm::vec2 centre = stage.ScreenOf({0, 0, 0});
    // Three neighbours are checked because one sample of bare stripes could be grey by chance,
    // where it falls between two columns. The band from 90 to 170 leaves room around 127 and shuts
    // out black and white.
    for (int dx = -1; dx <= 1; ++dx) {
        const Rgba p = At(stage.target, centre + glm::vec2(dx, 0));
        EXPECT_TRUE(p.r > 90 && p.r < 170 && p.g > 90 && p.g < 170)
            << int(p.r) << " " << int(p.g) << " " << int(p.b) << " at " << dx;
    }
}

TEST(WorldRendererRing, ShowsMoreOfTheRingAsItsArcRunsDown) {
    struct Case {
        float arc;
        bool topShown;
    };
    // The arc is the hidden part in degrees, so 360 - arc of the ring shows, clockwise from the
    // top: nothing at 360, the right half at 180 and all of it at 0.
    for (const Case c : {Case{360, false}, Case{180, false}, Case{0, true}}) {
        Stage stage(true);
        auto& ring = stage.world.CreateObject("Ring").AddComponent<engine::SpriteRenderer>();
        ring.size = {4, 4};
        ring.billboard = true;
        ring.colour = {1, 0, 0, 1};
        ring.material = "ProgressRing";
        ring.SetFloat("_Arc2", c.arc);
        stage.Draw();
        // Just left of the top, where a clockwise fill from the top arrives last; and the right
        // side.
        const Rgba top = At(stage.target, stage.ScreenOf({-0.25f, 1.65f, 0}));
        // The right side lies 90 degrees clockwise from the top and shows once 360 - arc passes
        // 90, hence the test for an arc below 270. The point near the top lies about 351 degrees
        // round, so of these cases only an arc of 0 reaches it.
        const Rgba right = At(stage.target, stage.ScreenOf({1.65f, 0, 0}));
        EXPECT_EQ(Reddish(top), c.topShown) << "arc " << c.arc;
        EXPECT_EQ(Reddish(right), c.arc < 270) << "arc " << c.arc;
    }
}

TEST(OffscreenTarget, SavesWhatWasDrawnAsAPngAndRefusesAnEmptySize) {
    engine::World empty(testing_support::TestSettings(ISLAND_ASSET_DIR));
    OffscreenTarget target(8, 4);
    // The renderer is a temporary that is gone after this line; the pixels stay in the target and
    // are read from there.
    WorldRenderer(target, ISLAND_ASSET_DIR).Draw(empty);
    const Rgba sky = target.PixelAt(7, 3);
    EXPECT_EQ(sky.a, 255);
    EXPECT_EQ(target.PixelAt(0, 0), sky) << "no camera, no UI: the whole frame is sky";
    // The target is 8 wide, so column 8 is just past the edge. Reading outside gives a default
    // Rgba instead of failing.
    EXPECT_EQ(target.PixelAt(8, 0), Rgba{});
    const auto path = std::filesystem::path(testing::TempDir()) / "offscreen_target.png";
    ASSERT_TRUE(target.SavePng(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with one non-text byte and then these three letters. The buffer starts as
    // zeros, so a file that is too short fails the comparison.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // The two kinds of failure are told apart: a path that cannot be written returns false, while
    // an empty size throws from the constructor.
    EXPECT_FALSE(target.SavePng("/no/such/folder/frame.png"));
    EXPECT_THROW(OffscreenTarget(0, 10), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(BothProjections, WorldRendererProjection, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Orthographic" : "Perspective";
                         });

}  // namespace
