// Tests of the upgrade arrow: popping in, idling, and stopping when hidden.
#include "effects/UpgradeAvailableArrowControl.h"
#include "tests/effects/EffectTest.h"

namespace {

class UpgradeAvailableArrowControlTest : public effects_testing::EffectTest {
protected:
    static constexpr double kStep = 0.02;
    UpgradeAvailableArrowControl& arrow =
        Make<UpgradeAvailableArrowControl>(glm::vec3(1.0f), "Arrow");
    // Declared after arrow, since MakeIdle() parents the icon to it and sets its idleAni.
    engine::ClipPlayer& idle = MakeIdle();

    engine::ClipPlayer& MakeIdle() {
        engine::GameObject& icon = world.CreateObject("Icon", &arrow.transform());
        auto& player = icon.AddComponent<engine::ClipPlayer>();
        // A player that starts by itself would be playing as soon as the arrow is shown, and the
        // test could not tell whether the control had waited for the pop-in.
        player.playAutomatically = false;
        // The clip loops, so it cannot end by itself before the checks, and it moves only the
        // position, leaving the scale to the pop-in.
        engine::AnimationClip bob{"Idle", 1.0f, engine::ClipWrap::Loop, {}};
        bob.tracks.push_back({"",
                              engine::TrackProperty::LocalPosition,
                              {{0.0f, {0, 0, 0}, 1.0f}, {1.0f, {0, 1, 0}, 1.0f}}});
        player.clips.push_back(bob);
        player.defaultClip = "Idle";
        arrow.idleAni = player;
        return player;
    }
};

TEST_F(UpgradeAvailableArrowControlTest, PopsInFromNothingThenIdlesAndStopsIdlingWhenHidden) {
    // Sets the frame delta to 0.02 s, a fifth of the 0.1 s pop-in, which gives the 0.2 checked
    // after showing.
    world.Step(kStep);
    Show(arrow);
    EXPECT_FLOAT_EQ(ScaleOf(arrow).x, 0.2f);
    // Five steps have now been taken and the scale is about 1, but the clip may start only once
    // the phase has passed its end.
    Frames(4, kStep);
    EXPECT_FALSE(idle.IsPlaying()) << "not before the pop-in has finished";
    Frames(2, kStep);
    EXPECT_EQ(ScaleOf(arrow), glm::vec3(1.0f));
    EXPECT_TRUE(idle.IsPlaying());
    EXPECT_EQ(idle.lastPlayed(), "Idle");

    // Hiding stops the clip but leaves the scale at 1; the reset to nothing happens at the next
    // showing.
    Show(arrow, false);
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_EQ(ScaleOf(arrow), glm::vec3(1.0f)) << "no reset on hiding";
    Show(arrow);
    EXPECT_FLOAT_EQ(ScaleOf(arrow).x, 0.2f) << "every showing pops in from nothing";
    EXPECT_TRUE(testing_support::Complaints(world).empty());
}

}  // namespace
