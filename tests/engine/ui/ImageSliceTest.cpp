// Tests of sliced images: corners keep their size, edges and centre stretch, borders shrink.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"

namespace {

using engine::UiRect;

// Hands Image::Slices a screen rectangle, a sprite size and a scale in pixels per canvas unit,
// then compares the source and screen rectangles that come back. Slices run left to right and then
// upwards, so of nine, index 0 is the bottom-left corner and 8 the top-right. Source rows count
// down from the sprite's top while screen y grows upwards, which is why the bottom slices read the
// last rows.
void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what = "") {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(actual.min.x, expected.min.x);
    EXPECT_FLOAT_EQ(actual.min.y, expected.min.y);
    EXPECT_FLOAT_EQ(actual.max.x, expected.max.x);
    EXPECT_FLOAT_EQ(actual.max.y, expected.max.y);
}

TEST(ImageSliceTest, WithoutABorderTheWholeSpriteFillsTheRectangle) {
    engine::Image image;
    const auto slices = image.Slices({{10, 20}, {410, 116}}, {192, 96}, 0.5f);
    ASSERT_EQ(slices.size(), 1u);
    ExpectRect(slices[0].source, {{0, 0}, {192, 96}});
    ExpectRect(slices[0].screen, {{10, 20}, {410, 116}});
}

TEST(ImageSliceTest, CornersKeepTheirSizeEdgesAndCentreStretch) {
    engine::Image image;
    image.border = {20, 10, 30, 40};  // left, bottom, right, top
    // A 96 x 96 sprite in 400 x 200 pixels at half a pixel per canvas unit.
    const auto slices = image.Slices({{0, 0}, {400, 200}}, {96, 96}, 0.5f);
    ASSERT_EQ(slices.size(), 9u);
    ExpectRect(slices[0].screen, {{0, 0}, {10, 5}}, "bottom-left corner");
    ExpectRect(slices[0].source, {{0, 86}, {20, 96}}, "the sprite's last rows");
    // The scale applies to borders on screen: left 20 * 0.5 = 10 and right 400 - 30 * 0.5 = 385.
    // In the source they stay unscaled, so the centre ends at 96 - 30 = 66.
    ExpectRect(slices[4].screen, {{10, 5}, {385, 180}}, "centre");
    ExpectRect(slices[4].source, {{20, 40}, {66, 86}}, "the sprite's middle");
    ExpectRect(slices[8].screen, {{385, 180}, {400, 200}}, "top-right corner");
    ExpectRect(slices[8].source, {{66, 0}, {96, 40}}, "the sprite's first rows");
}

TEST(ImageSliceTest, ARectangleTooSmallForItsBordersShrinksThemAlikeSoTheyMeet) {
    engine::Image image;
    image.border = {30, 30, 30, 30};
    const auto slices = image.Slices({{0, 0}, {40, 120}}, {96, 96}, 1.0f);
    // Side borders want 30 + 30 = 60 pixels of 40, so both shrink by 2/3 to 20.
    ASSERT_EQ(slices.size(), 6u) << "no middle column is left";
    ExpectRect(slices[0].screen, {{0, 0}, {20, 30}});
    ExpectRect(slices[1].screen, {{20, 0}, {40, 30}});
}

}  // namespace
