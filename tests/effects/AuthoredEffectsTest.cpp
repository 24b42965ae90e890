// Tests of the effects as the islands author them: tables, menus, close buttons and arrows.
#include <fstream>
#include <sstream>

#include "effects/AppearScript.h"
#include "effects/ButtonPressEffect.h"
#include "effects/FadeInControl.h"
#include "effects/UIBoune.h"
#include "effects/UpgradeAvailableArrowControl.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvents.h"
#include "tests/effects/EffectTest.h"

namespace {

// The effects as the islands author them: a station table that appears when bought, a menu with a
// fading dim, a popping frame, a squashing close button and a bouncing tutorial arrow, and an
// upgrade arrow with its idle clip.
class AuthoredEffectsTest : public effects_testing::EffectTest {
protected:
    // Loads the scene fixture from disk and builds it into the world. Problems found while reading
    // are added as failures without stopping, so they are all listed and whatever data was
    // produced is still built. Warm() comes last, so that a routine started by a test has a frame
    // delta to read.
    AuthoredEffectsTest() {
        std::ifstream file(ISLAND_FIXTURE_DIR "/effects/EffectsScene.json");
        std::stringstream text;
        text << file.rdbuf();
        const engine::SceneReadResult read =
            engine::ReadSceneText(ISLAND_ASSET_DIR, text.str(), "EffectsScene.json");
        for (const std::string& problem : read.problems) ADD_FAILURE() << problem;
        if (read.data) engine::BuildScene(world, *read.data);
        Warm();
    }

    // Throws on an unknown path, so a wrong name ends the test with that path in its message
    // instead of a null dereference.
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* found = world.Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
};

TEST_F(AuthoredEffectsTest, ATableShownAtLoadStaysStillAndAppearsOnlyWhenItsEffectIsEnabled) {
    engine::GameObject& table = At("/Station/Table");
    table.SetActive(true);
    // A whole second passes with the table visible, long enough for an appearance wrongly started
    // by activation to have changed the scale.
    world.Advance(1.0);
    EXPECT_EQ(table.transform().localScale(), glm::vec3(2.0f, 1.0f, 2.0f));

    table.GetComponent<AppearScript>()->SetEnabled(true);
    // Enabling the component runs the first step at once, so the flattened height can be read
    // before another frame is stepped.
    EXPECT_LT(table.transform().localScale().y, 0.5f) << "flattened first";
    world.Advance(1.0);
    EXPECT_EQ(table.transform().localScale(), glm::vec3(2.0f, 1.0f, 2.0f));
}

TEST_F(AuthoredEffectsTest, AShownMenuFadesItsDimPopsItsFrameAndSquashesItsCloseButtonOnClick) {
    At("/Menu").SetActive(true);
    engine::GameObject& close = At("/Menu/Close");
    // Invoking the authored bindings directly replaces a pointer click, so this also checks that
    // the scene data connects the button to its effect.
    for (const engine::MethodBinding& click : close.GetComponent<engine::UiEvents>()->onClick)
        click.Invoke();
    EXPECT_TRUE(close.GetComponent<ButtonPressEffect>()->isInEffect);
    EXPECT_TRUE(At("/Menu/FirstArrow/Ray").activeSelf());

    world.Advance(1.0);
    EXPECT_EQ(At("/Menu/Dim").GetComponent<engine::Image>()->colour,
              (engine::Colour{0.0f, 0.0f, 0.0f, 0.6f}));
    EXPECT_EQ(At("/Menu/Frame").transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(close.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(close.GetComponent<ButtonPressEffect>()->isInEffect);
    EXPECT_TRUE(testing_support::Complaints(world).empty());
}

TEST_F(AuthoredEffectsTest, TheUpgradeArrowPopsInThenIdlesOnItsOwnClip) {
    engine::GameObject& arrow = At("/UpgradeArrow");
    // Warm() left a frame delta of 1/8 s, longer than the 0.1 s pop-in. Without this shorter step
    // the first step of the effect would already reach full size and the check below 0.5 would
    // fail.
    world.Step(world.time().fixedStep());
    arrow.SetActive(true);
    EXPECT_LT(arrow.transform().localScale().x, 0.5f) << "growing from nothing";
    // The idle clip animates scale too, so it has to wait until the pop-in has stopped writing it.
    EXPECT_FALSE(arrow.GetComponent<engine::ClipPlayer>()->IsPlaying());
    world.Advance(0.2);
    EXPECT_TRUE(arrow.GetComponent<engine::ClipPlayer>()->IsPlaying("Idle"));
    world.Advance(0.2);
    EXPECT_GT(arrow.transform().localScale().x, 1.0f)
        << "the idle clip owns the scale once the pop-in is over";
}

}  // namespace
