// Pictures loaded from files: a frame written as a PNG reads back pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <GLES3/gl3.h>

#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/Picture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::sdl::Rgba;

// Saves a drawn frame as a PNG and loads it back to compare size and bytes, then checks that a
// failed load gives an empty result and a reason. Each test works in its own TempFolder.
TEST(Picture, AFrameSavedAsPngReadsBackWithItsSizeAndPixelsRowsFromTheTop) {
    testing_support::TempFolder folder("png");
    engine::sdl::OffscreenTarget target(5, 3);
    target.BeginFrame();
    glClearColor(0, 0.5f, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 2, 1, 1);  // GL counts rows from the bottom: this is the top-left pixel
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    target.EndFrame();
    ASSERT_TRUE(target.SavePng(folder.path() / "frame.png"));

    std::string why;
    const std::optional<engine::sdl::Picture> image =
        engine::sdl::Picture::Load(folder.path() / "frame.png", why);
    // Stops the test here on a failed load, because the lines below dereference the optional.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    // Two buffers flipped alike would still be equal, so the single pixels checked next settle
    // which row is the top.
    EXPECT_EQ(image->pixels, target.Pixels());
    EXPECT_EQ(image->PixelAt(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image->PixelAt(4, 2), (Rgba{0, 128, 255, 255}));
    EXPECT_EQ(image->PixelAt(5, 0), Rgba{});
}

TEST(Picture, AMissingFileOrOneThatIsNoPictureReadsAsNoneNamingTheFile) {
    testing_support::TempFolder folder("png");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file.
    std::ofstream(folder.path() / "text.png") << "not a picture";
    for (const char* name : {"missing.png", "text.png"}) {
        std::string why;
        EXPECT_FALSE(engine::sdl::Picture::Load(folder.path() / name, why)) << name;
        EXPECT_NE(why.find(name), std::string::npos) << why;
    }
}

}  // namespace
