// Tests of UI layout: canvas scale, safe areas on tall phones, anchors and the hit test.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::UiRect;

// Places elements on a UiScene canvas, then checks their rectangles in screen pixels, with y
// growing upwards. The path under test goes from screen size to canvas scale, from there through
// anchors, pivot, offset and parent scale to ScreenRect, and last to the hit test that relies on
// those rectangles. Table tests build a new scene for each case so that screen and canvas settings
// do not carry over.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

TEST(UiLayoutTest, CanvasScaleFollowsTheScreenAndTheMatchFactor) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The match factor blends the width and height ratios as powers, not as a plain average. At
    // 1080 x 1080 the ratios are 1 and 0.5625, and a match of 0.5 gives sqrt(1 * 0.5625) = 0.75,
    // where an average would give 0.78125.
    const Case cases[] = {
        {540, 960, 0.0f, 0.5f},       {540, 960, 1.0f, 0.5f},      {1080, 1920, 0.5f, 1.0f},
        {1080, 1080, 0.0f, 1.0f},     {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
        {2160, 1920, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        ui_test::UiScene scene;
        scene.world.Service<engine::Screen>().SetSize(c.width, c.height);
        scene.canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scene.canvas.scaleFactor(), c.expected, 1e-4f);
        // Canvas size times scale must give back the screen width, or stretched elements would
        // miss the screen edges.
        EXPECT_NEAR(scene.canvas.size().x * c.expected, static_cast<float>(c.width), 1e-2f);
    }
}

TEST(UiLayoutTest, ACanvasThatFitsTheSafeAreaKeepsItsEdgesClearOfATallPhonesNotchAndHomeBands) {
    struct Case {
        int width, height;
        bool fit;
        float top, bottom;  // of an element stretched over the whole canvas, in pixels
    };
    // Pixel y grows upwards, so the notch band lowers the top edge and the home band raises the
    // bottom one. The bands are fractions of the height, so the last two cases, alike in shape,
    // lose the same share.
    const Case cases[] = {
        {1080, 1920, true, 1920, 0},  // 16:9: safe all over
        {1080, 2340, false, 2340, 0},
        {1080, 2340, true, 2340 * (1 - engine::Screen::kNotchBand),
         2340 * engine::Screen::kHomeBand},
        {540, 1170, true, 1170 * (1 - engine::Screen::kNotchBand),
         1170 * engine::Screen::kHomeBand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.fit ? " fitting" : ""));
        ui_test::UiScene scene;
        scene.world.Service<engine::Screen>().SetSize(c.width, c.height);
        scene.canvas.fitSafeArea = c.fit;
        auto& rect = *scene.AddImage("Hud", {0, 0}, {0, 0}).GetComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        ExpectRect(rect.ScreenRect(), {{0, c.bottom}, {static_cast<float>(c.width), c.top}});
        // Fitting moves the edges but must not resize the elements: at 1080 x 2340 the scale stays
        // 1, taken from the width alone.
        EXPECT_NEAR(scene.canvas.scaleFactor(), c.width / 1080.0f, 1e-4f)
            << "the scale follows the whole screen";
    }
    // A platform that knows its insets has the last word.
    ui_test::UiScene scene;
    scene.canvas.fitSafeArea = true;
    // This screen has the reference shape, which is safe all over by default, so the smaller
    // rectangle below can come only from the platform's area.
    scene.world.Service<engine::Screen>().SetPlatformSafeArea(
        engine::ScreenArea{{10, 20}, {1070, 1800}});
    auto& rect = *scene.AddImage("Hud", {0, 0}, {0, 0}).GetComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    ExpectRect(rect.ScreenRect(), {{10, 20}, {1070, 1800}});
}

TEST(UiLayoutTest, AnchoredRectsForCentredAndStretchedAnchors) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        UiRect expected;  // on a 540 x 960 screen: half the canvas units
    };
    // In the centred case the anchor is at pixel (270, 480). The offset (100, -200) halves to (50,
    // -100), which puts the pivot at (320, 380), and half of the 100 x 50 pixel size on either
    // side gives 270 to 370 and 355 to 405. With stretched anchors sizeDelta is added to the
    // anchor span: 1080 - 100 = 980 units, or 490 pixels, from 25 to 515.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -200},
         {200, 100},
         {{270, 355}, {370, 405}}},
        {"pivot bottom-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {{270, 480}, {370, 530}}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -40},
         {200, 100},
         {{430, 890}, {530, 940}}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {{25, 50}, {515, 910}}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 300},
         {{0, 805}, {540, 955}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_test::UiScene scene;
        scene.world.Service<engine::Screen>().SetSize(540, 960);
        auto& rect = *scene.AddImage("Panel", {0, 0}, {0, 0}).GetComponent<engine::RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.ScreenRect(), c.expected);
        // rect() is measured before the canvas scale, so its width needs the factor 0.5 to match
        // the pixels.
        EXPECT_NEAR(rect.rect().width() * 0.5f, c.expected.width(), 1e-3f);  // canvas units
    }
}

TEST(UiLayoutTest, ChildrenFollowTheirParentItsScaleAndScreenPositionWrites) {
    ui_test::UiScene scene;
    engine::GameObject& panel = scene.AddImage("Panel", {0, 0}, {400, 200});
    auto& child =
        *scene.AddImage("Badge", {0, 0}, {50, 50}, &panel).GetComponent<engine::RectTransform>();
    // Anchors are relative to the parent: the panel's top-right corner is at (540 + 200, 960 +
    // 100) = (740, 1060), and the 50 x 50 badge is centred on it.
    child.anchorMin = child.anchorMax = {1, 1};
    ExpectRect(child.ScreenRect(), {{715, 1035}, {765, 1085}});

    panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0, 100};
    ExpectRect(child.ScreenRect(), {{715, 1135}, {765, 1185}});

    panel.transform().SetLocalScale({0.5f, 0.5f, 1});  // a press tween, about the panel's pivot
    // Scaling about the pivot at (540, 1060) brings the corner to (640, 1110), and the badge
    // shrinks with its parent to 25 x 25.
    ExpectRect(child.ScreenRect(), {{627.5f, 1097.5f}, {652.5f, 1122.5f}});
    EXPECT_TRUE(scene.events().IsOverUi({640, 1110}));
    // The scaled panel covers x 440 to 640 and y 1010 to 1110, so the hit test has to use the
    // scaled rectangle to miss here.
    EXPECT_FALSE(scene.events().IsOverUi({340, 960}));  // inside the unscaled panel only

    // The setter has to undo the parent's half scale and the corner anchor, or the position read
    // back would differ from the one written.
    child.SetScreenPosition({100, 200});
    EXPECT_NEAR(child.screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(child.screenPosition().y, 200, 1e-3f);
}

TEST(UiLayoutTest, TheHitTestCountsOnlyRaycastTargetsOfActiveObjectsOnEnabledCanvases) {
    ui_test::UiScene scene;
    engine::GameObject& image = scene.AddImage("Image", {-200, 0}, {100, 100});
    engine::GameObject& label = scene.world.CreateObject("Label", &scene.canvasObject.transform());
    label.AddComponent<engine::RectTransform>().anchoredPosition = {200, 0};
    auto& text = label.AddComponent<engine::Text>();
    // Both points are the centres of their elements: offsets of -200 and 200 from the canvas
    // centre at x 540.
    const glm::vec2 overImage{340, 960}, overLabel{740, 960};
    auto over = [&](glm::vec2 p) { return scene.events().IsOverUi(p); };

    EXPECT_TRUE(over(overImage));
    // Text is no raycast target until the flag is set, while an Image is one from the start.
    EXPECT_FALSE(over(overLabel));
    EXPECT_FALSE(over({540, 960}));
    text.raycastTarget = true;
    EXPECT_TRUE(over(overLabel));

    // Each switch is turned back on before the next is tried, so that a miss has a single cause.
    image.GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_FALSE(over(overImage));
    image.GetComponent<engine::Image>()->SetEnabled(true);
    scene.canvas.SetEnabled(false);
    EXPECT_FALSE(over(overImage));
    scene.canvas.SetEnabled(true);
    scene.canvasObject.SetActive(false);
    EXPECT_FALSE(over(overImage));
    EXPECT_FALSE(over(overLabel));
    scene.canvasObject.SetActive(true);

    scene.Frame({engine::InputEvent::Move(overImage)});
    EXPECT_TRUE(scene.events().IsPointerOverUi());
    ASSERT_EQ(scene.events().ElementsUnderPointer().size(), 1u);
    // The pointer has not moved and no frame runs, yet the element found earlier must stop
    // counting as soon as it leaves the canvas.
    image.transform().SetParent(nullptr);  // off the canvas
    EXPECT_FALSE(scene.events().IsPointerOverUi());
}

}  // namespace
