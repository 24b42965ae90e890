// Tests of GL contexts: offscreen clears read back either way up, separate targets, and shader
// errors named.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/sdl/GlContext.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/OffscreenTarget.h"

namespace {

using engine::sdl::OffscreenTarget;
using engine::sdl::Rgba;

// Clears offscreen targets and compares the pixels read back, then provokes GL and shader errors
// to check how they are reported. Drawing goes between BeginFrame and EndFrame, and pixels are
// read after EndFrame. PixelAt counts rows from the top, while glScissor and ReadPixelsBottomUp
// count from the bottom, so the tests set one order against the other.
void Clear(OffscreenTarget& target, float r, float g, float b) {
    target.BeginFrame();
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target.EndFrame();
}

TEST(GlContext, AnOffscreenTargetIsAnEs3ContextWhoseClearReadsBackWithOrWithoutSamples) {
    for (int samples : {0, 4}) {
        OffscreenTarget target(6, 4, samples);
        const std::string version = target.context().versionName();
        EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
        EXPECT_FALSE(target.context().rendererName().empty());
        Clear(target, 1, 0.5f, 0);
        EXPECT_EQ(engine::sdl::TakeGlErrors(), "");
        // Green 0.5 is 0.5 * 255 = 127.5, expected back as 128 whether the target has 0 or 4
        // samples.
        EXPECT_EQ(target.PixelAt(0, 0), (Rgba{255, 128, 0, 255})) << samples << " samples";
        EXPECT_EQ(target.PixelAt(5, 3), (Rgba{255, 128, 0, 255}));
        // Columns run from 0 to 5, so x = 6 is just outside and must give a default Rgba, not a
        // pixel of the next row.
        EXPECT_EQ(target.PixelAt(6, 0), Rgba{});
        Clear(target, 0, 0, 1);
        EXPECT_EQ(target.PixelAt(2, 2), (Rgba{0, 0, 255, 255})) << "a new frame is read back anew";
    }
}

TEST(GlContext, TwoTargetsKeepTheirOwnPixelsAndRowsCountFromTheTop) {
    OffscreenTarget first(4, 4), second(4, 4);
    Clear(first, 1, 0, 0);
    Clear(second, 0, 1, 0);
    // Only the bottom row of the second goes blue: the picture's last row.
    second.BeginFrame();
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so only GL's row 0 turns blue, which PixelAt calls row 4 - 1
    // - 0 = 3.
    glScissor(0, 0, 4, 1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    second.EndFrame();
    EXPECT_EQ(first.PixelAt(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(second.PixelAt(1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(second.PixelAt(1, 3), (Rgba{0, 0, 255, 255}));
    // Read as GL keeps them, the same rows come bottom first.
    std::vector<std::uint8_t> bottomUp(4 * 4 * 4);
    second.ReadPixelsBottomUp(bottomUp.data());
    // The first four bytes are the bottom-left pixel, in the blue row; the last four are the
    // top-right pixel, still green.
    EXPECT_EQ(std::vector<std::uint8_t>(bottomUp.begin(), bottomUp.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(bottomUp.end() - 4, bottomUp.end()),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST(GlContext, ErrorsAreTakenOnceWithTheirNamesAndBadShadersSayWhichAndWhy) {
    OffscreenTarget target(2, 2);
    target.BeginFrame();
    // An enum that glEnable does not accept records an error and enables nothing, which leaves
    // exactly one error to take.
    glEnable(0x1234);
    EXPECT_EQ(engine::sdl::TakeGlErrors("enabling"), "enabling: GL_INVALID_ENUM");
    EXPECT_EQ(engine::sdl::TakeGlErrors(), "");
    try {
        // Only the vertex shader uses an undeclared name; the fragment shader is valid, so the
        // message has to name the vertex stage.
        engine::sdl::GlProgram broken("Broken",
                                      "#version 300 es\nvoid main() { gl_Position = nonsense; }",
                                      "#version 300 es\nvoid main() {}");
        FAIL() << "a shader that does not compile makes no program";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("vertex shader of Broken"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(OffscreenTarget(0, 3), std::runtime_error);
}

}  // namespace
