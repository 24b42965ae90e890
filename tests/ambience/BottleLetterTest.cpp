// Tests of the message bottle: the opening tap, typing by delay, closing presses and UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ambience/BottleLetter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ambience/AmbienceScene.h"

namespace ambience_test {
namespace {

// A bottle at the screen centre with one message, typed at 0.25 s a character on frames of
// 0.125 s; its panel is a small UI box near the top of the screen.
class BottleLetterTest : public AmbienceScene {
protected:
    static constexpr double kHalfDelay = 0.125;

    void SetUp() override {
        engine::GameObject& panel =
            Make("Letter", {}, &uiPanel->transform().parent()->gameObject());
        panel.AddComponent<engine::RectTransform>().anchoredPosition = {0, 700};
        panel.GetComponent<engine::RectTransform>()->sizeDelta = {300, 200};
        panel.AddComponent<engine::Image>();
        panel.SetActive(false);
        engine::GameObject& bottleObject = Make("Bottle");
        auto& collider = bottleObject.AddComponent<engine::BoxCollider>();
        bottle = &bottleObject.AddComponent<BottleLetter>();
        bottle->tapDetectCollider = &collider;
        bottle->msgUI = &panel;
        bottle->bottleMsgText = &panel.AddComponent<engine::Text>();
        bottle->msgContents = {"Ahoy!"};
        bottle->delay = 0.25f;
        letter = &panel;
        Frame(kHalfDelay);
    }
    void Press(glm::vec2 at) {
        TapNext(at);
        Frame(kHalfDelay);
    }
    glm::vec2 PanelCentre() const {
        const auto rect = letter->GetComponent<engine::RectTransform>()->ScreenRect();
        return (rect.min + rect.max) * 0.5f;
    }

    BottleLetter* bottle = nullptr;
    engine::GameObject* letter = nullptr;
};

TEST_F(BottleLetterTest, TheOpeningTapStaysOpenAndTypesOneUnitPerDelayForNPlusOneDelays) {
    Press(OnScreen({0, 0, 0}));
    ASSERT_TRUE(bottle->isMsgShown);
    EXPECT_TRUE(letter->activeSelf());

    std::vector<std::string> shown{bottle->bottleMsgText->text};
    int framesToFinish = 0;
    while (world.scheduler().liveRoutines() > 0 && framesToFinish < 100) {
        Frame(kHalfDelay);
        ++framesToFinish;
        if (shown.back() != bottle->bottleMsgText->text)
            shown.push_back(bottle->bottleMsgText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "A", "Ah", "Aho", "Ahoy", "Ahoy!"}));
    EXPECT_EQ(framesToFinish, 2 * 6);  // (5 + 1) delays of two frames after the opening frame
    EXPECT_TRUE(bottle->isMsgShown);
}

TEST_F(BottleLetterTest, PressesOnThePanelKeepItOpenAndAnyOtherPressClosesIt) {
    Press(OnScreen({0, 0, 0}));
    Press(PanelCentre());
    EXPECT_TRUE(bottle->isMsgShown);

    Press(OnScreen({4, -6, 0}));
    EXPECT_FALSE(bottle->isMsgShown);
    EXPECT_FALSE(letter->activeSelf());

    Press(OnScreen({0, 0, 0}));
    Press(OnScreen({0, 0, 0}));  // the bottle itself closes it too
    EXPECT_FALSE(bottle->isMsgShown);
}

TEST(BottleLetterText, PrefixesCountUtf16UnitsAndNeverSplitACharacter) {
    const std::string text = "a\xC3\xA9\xF0\x9F\x90\x9F!";  // a, é, a fish (two units), !
    EXPECT_EQ(BottleLetter::Utf16Length(text), 5u);
    const std::vector<std::string> prefixes{
        "", "a", "a\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x90\x9F", text, text};
    for (std::size_t units = 0; units < prefixes.size(); ++units)
        EXPECT_EQ(BottleLetter::Utf16Prefix(text, units), prefixes[units]) << units;
    EXPECT_EQ(BottleLetter::Utf16Length("\xF0\x9F"), 2u);  // a cut-off character: one unit a byte
}

}  // namespace
}  // namespace ambience_test
