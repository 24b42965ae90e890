// Tests of which effects go on through a pause and which freeze with the game.
#include <functional>

#include <glm/vec4.hpp>

#include "effects/AppearScript.h"
#include "effects/BiggerAndSmaller.h"
#include "effects/ButtonPressEffect.h"
#include "effects/FadeInControl.h"
#include "effects/UIAppearScript.h"
#include "effects/UIBoune.h"
#include "effects/UIPopUpEffect.h"
#include "effects/UpgradeAvailableArrowControl.h"
#include "engine/ui/Image.h"
#include "tests/effects/EffectTest.h"

namespace {

// Which effects go on through a pause (time scale 0) and which freeze with the game.
struct ClockCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of characters
    // that GoogleTest accepts.
    const char* name;
    // The expected answer: true if the effect must keep moving while the time scale is 0.
    bool realTime;
    std::function<void(engine::GameObject&)> attach;  // onto the inactive object
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of
// dumping its bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class EffectClockTest : public effects_testing::EffectTest,
                        public ::testing::WithParamInterface<ClockCase> {
protected:
    // What the effect animates: the object's scale and, where it fades, its image's alpha.
    static glm::vec4 Shown(const engine::GameObject& object) {
        // An object without an image gets a constant alpha of 1, so only its scale can count as
        // movement.
        const engine::Image* image = object.GetComponent<engine::Image>();
        return {object.transform().localScale(), image ? image->colour.a : 1.0f};
    }
};

// The parameter of the generic lambdas below is a dependent type, on which a direct
// AddComponent<T>() call would need the template keyword. Passing the object through this function
// avoids that.
template <class T>
T& Add(engine::GameObject& object) {
    return object.AddComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectClockTest,
    ::testing::Values(
        ClockCase{"AppearScript", false, [](auto& o) { Add<AppearScript>(o); }},
        ClockCase{"UIAppearScript", false, [](auto& o) { Add<UIAppearScript>(o); }},
        ClockCase{"UIPopUpEffect", true, [](auto& o) { Add<UIPopUpEffect>(o); }},
        ClockCase{"FadeInControl", true,
                  [](auto& o) {
                      auto& fade = Add<FadeInControl>(o);
                      // The image is put on the same object because Shown() looks for it there.
                      fade.FadeInImage = Add<engine::Image>(o);
                      fade.fadeInAmount = 0.5f;
                  }},
        ClockCase{"ButtonPressEffect", false, [](auto& o) { Add<ButtonPressEffect>(o); }},
        ClockCase{"BiggerAndSmaller", false, [](auto& o) { Add<BiggerAndSmaller>(o); }},
        ClockCase{"UpgradeAvailableArrowControl", false,
                  [](auto& o) { Add<UpgradeAvailableArrowControl>(o); }},
        ClockCase{"UIBouneEntrance", true, [](auto& o) { Add<UIBoune>(o); }},
        ClockCase{"UIBouneContinuous", true, [](auto& o) { Add<UIBoune>(o).keepBounding = true; }},
        ClockCase{"UIBouneInterval", true,
                  [](auto& o) {
                      auto& b = Add<UIBoune>(o);
                      b.intervalBouncing = true;
                      // With an interval of zero the first bounce needs no wait, so movement falls
                      // within the few frames that the test watches.
                      b.interval = 0;
                  }},
        ClockCase{"UIBouneSteady", false,
                  [](auto& o) { Add<UIBoune>(o).stableBiggerSmaller = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(EffectClockTest, MovesThroughAPauseOnlyWhenItRunsOnRealTime) {
    engine::GameObject& object = world.CreateObject("Effect");
    object.SetActive(false);
    object.transform().SetLocalScale(glm::vec3(2.0f));
    GetParam().attach(object);
    // The pause is set before Warm(), so the frame delta read by the first step is already a
    // paused one.
    world.time().SetTimeScale(0.0f);
    Warm();
    object.SetActive(true);
    // A press is started by a call and not by activation, so this case needs an extra push.
    if (auto* button = object.GetComponent<ButtonPressEffect>()) button->StartPressedEffect();

    // Taken after activation, which may already have run a first step. Only changes made by later
    // frames count as movement.
    const glm::vec4 atStart = Shown(object);
    bool moved = false;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step(kFrame);
        // Compared on each frame, because a looping effect could be back at its starting value
        // when the loop ends.
        moved = moved || Shown(object) != atStart;
    }
    EXPECT_EQ(moved, GetParam().realTime);
}

// A plain TEST_F on the parameterised fixture: it runs once and must not call GetParam(), which
// has no value here.
TEST_F(EffectClockTest, ThePopAndTheFadeFinishDuringAPauseAndTheEntranceBounceRestsOnGameTime) {
    UIPopUpEffect& pop = Make<UIPopUpEffect>(glm::vec3(2.0f), "Panel");
    FadeInControl& fade = Make<FadeInControl>(glm::vec3(1.0f), "Dimmer");
    fade.FadeInImage = Add<engine::Image>(fade.gameObject());
    fade.fadeInAmount = 0.7f;
    UIBoune& badge = Make<UIBoune>(glm::vec3(1.0f), "Badge");
    world.time().SetTimeScale(0.0f);
    Show(pop);
    Show(fade);
    Show(badge);

    // Ten real seconds are ample for the pop and the fade. The bounce gets through its entrance
    // and then waits on game time, which does not move.
    world.Advance(10.0);
    EXPECT_EQ(ScaleOf(pop), glm::vec3(2.0f));
    EXPECT_EQ(fade.FadeInImage->colour.a, 0.7f);
    EXPECT_EQ(ScaleOf(badge), glm::vec3(1.0f)) << "entered, then resting until the game runs again";
    // The one routine left is the badge's rest; those of the pop and the fade have ended.
    EXPECT_EQ(world.scheduler().liveRoutines(), 1u);
}

}  // namespace
