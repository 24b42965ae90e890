// Tests of text fitting: a label shrinks until it fits its box and no further.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace {

// Runs Text::FittedFontSize over a table of labels and boxes, each starting at size 60, and
// expects the largest size whose longest line and stacked lines both fit, held between a minimum
// and the authored size.
TEST(TextFitTest, ALabelShrinksUntilItFitsItsBoxAndNoFurther) {
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;
        bool shrink;
        float expected;
    };
    using engine::Text;
    // Width is characters in the longest line * kAdvance * size, and height is lines * kLineHeight
    // * size. "LEVEL\nMAX!!!!" is therefore limited by the 7 characters of its second line. The
    // accented label holds eight bytes but divides by 4, as characters are counted and not bytes.
    const Case cases[] = {
        {"fits as authored", "10", {300, 90}, true, 60},
        {"a long number narrows", "1,234,567", {270, 90}, true, 270 / (9 * Text::kAdvance)},
        {"a low box", "OK", {400, 30}, true, 30 / Text::kLineHeight},
        {"the longest of two lines",
         "LEVEL\nMAX!!!!",
         {200, 400},
         true,
         200 / (7 * Text::kAdvance)},
        {"two lines in the height", "A\nB", {400, 96}, true, 96 / (2 * Text::kLineHeight)},
        {"accents count once",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         {100, 90},
         true,
         100 / (4 * Text::kAdvance)},
        {"never below the minimum", "a very long title for a tiny box", {20, 90}, true, 10},
        {"switched off", "1,234,567", {50, 20}, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text label;
        label.text = c.text;
        label.fontSize = 60;
        label.shrinkToFit = c.shrink;
        EXPECT_NEAR(label.FittedFontSize(c.box), c.expected, 1e-3f);
    }
}

}  // namespace
