// Tests of the clip player: keys, loops, alpha, cross-fades, time scale and UI positions.
#include <gtest/gtest.h>

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AnimKey;
using engine::ClipWrap;
using engine::TrackProperty;

// Stands in for an image: a component whose alpha a clip can drive.
class ClipTestImage : public engine::Component, public engine::AlphaTarget {
    ENGINE_CLASS(ClipTestImage);

public:
    // Starts at 1, so an alpha of 0 right after Play can only have been written by the clip.
    float value = 1;
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
};

ENGINE_REFLECT(ClipTestImage) {}

// Builds a clip with a single track. The keys are stored in the order given, without sorting or
// checks, which the test of broken tracks relies on to hand the player keys that run backwards.
engine::AnimationClip Clip(std::string name, ClipWrap wrap, std::string path,
                           TrackProperty property, std::vector<AnimKey> keys) {
    engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.wrap = wrap;
    clip.tracks.push_back({std::move(path), property, std::move(keys)});
    return clip;
}

// x and y grow by different amounts (1 and 2), so a test can tell the axes apart.
const engine::AnimationClip kGrow = Clip("Grow", ClipWrap::Once, "", TrackProperty::LocalScale,
                                         {{0.0f, {1, 1, 1}}, {0.4f, {2, 3, 1}}});
// The first and last keys are equal, so the loop wraps without a jump.
const engine::AnimationClip kBob = Clip("Bob", ClipWrap::Loop, "Icon", TrackProperty::LocalPosition,
                                        {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}});
// Both keys hold the same scale, so any change seen during a cross-fade comes from the blend and
// not from the clip.
const engine::AnimationClip kHold =
    Clip("Hold", ClipWrap::ClampForever, "", TrackProperty::LocalScale,
         {{0.0f, {0.5f, 0.5f, 0.5f}}, {1.0f, {0.5f, 0.5f, 0.5f}}});
// An alpha track uses the third member of a key; the vector stays empty.
const engine::AnimationClip kFadeIn = Clip("FadeIn", ClipWrap::Once, "Icon", TrackProperty::Alpha,
                                           {{0.0f, {}, 0.0f}, {0.2f, {}, 1.0f}});

class ClipPlayerTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};

    // The child must be called "Icon", since the tracks of kBob and kFadeIn look it up by that
    // path. No default clip is set, so a test starts each clip itself.
    engine::ClipPlayer& MakePlayer(const char* name, bool realTime = false) {
        engine::GameObject& object = world.CreateObject(name);
        world.CreateObject("Icon", &object.transform()).AddComponent<ClipTestImage>();
        auto& player = object.AddComponent<engine::ClipPlayer>();
        player.clips = {kGrow, kBob, kHold, kFadeIn};
        player.useRealTime = realTime;
        return player;
    }
    static glm::vec3 Scale(const engine::ClipPlayer& p) { return p.transform().localScale(); }
    // Dereferences the result of Find unchecked, so it may only be used on players from
    // MakePlayer, which creates the child.
    static engine::Transform& Icon(const engine::ClipPlayer& p) {
        return *p.transform().Find("Icon");
    }
};

TEST_F(ClipPlayerTest, AOnceClipInterpolatesItsKeysAndEndsExactlyOnItsLastKey) {
    auto& player = MakePlayer("Button");
    ASSERT_TRUE(player.Play("Grow"));
    EXPECT_EQ(Scale(player), glm::vec3(1, 1, 1));  // the first pose at once
    world.Advance(0.1);
    // 0.1 s is a quarter of 0.4 s: x is 1 + 0.25 * 1 = 1.25 and y is 1 + 0.25 * 2 = 1.5.
    EXPECT_NEAR(Scale(player).x, 1.25f, 1e-5f);
    EXPECT_NEAR(Scale(player).y, 1.5f, 1e-5f);
    EXPECT_TRUE(player.IsPlaying("Grow"));
    world.Advance(0.3);
    // Compared exactly: at its end the clip must set the last key itself, not an interpolated
    // value close to it.
    EXPECT_EQ(Scale(player), glm::vec3(2, 3, 1));
    EXPECT_FALSE(player.IsPlaying());
    world.Advance(0.2);
    EXPECT_EQ(Scale(player), glm::vec3(2, 3, 1));
    EXPECT_EQ(player.lastPlayed(), "Grow");
    EXPECT_EQ(player.playCount(), 1);
}

TEST_F(ClipPlayerTest, LoopAndAlphaTracksDriveTheObjectAtTheirPath) {
    auto& player = MakePlayer("Marker");
    player.Play("Bob");
    world.AdvanceFrames(60);  // 1.2 s: a fifth into the second pass
    // 0.2 s into the pass lies between the keys at 0 and 0.5 s, so y is 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(Icon(player).localPosition().y, 0.4f, 1e-5f);
    EXPECT_TRUE(player.IsPlaying("Bob"));

    player.Play("FadeIn");
    // Play applies the first key at once, before any time has passed.
    EXPECT_EQ(Icon(player).gameObject().GetComponent<ClipTestImage>()->value, 0.0f);
    world.Advance(0.1);
    EXPECT_NEAR(Icon(player).gameObject().GetComponent<ClipTestImage>()->value, 0.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, CrossFadeBlendsFromTheCurrentPose) {
    auto& player = MakePlayer("Fish");
    player.transform().SetLocalScale({1, 1, 1});
    ASSERT_TRUE(player.CrossFade("Hold", 0.2f));
    EXPECT_EQ(Scale(player), glm::vec3(1, 1, 1));
    world.Advance(0.1);
    // Half of the 0.2 s fade is over, so the scale is midway between the old 1 and the clip's 0.5.
    EXPECT_NEAR(Scale(player).x, 0.75f, 1e-5f);
    world.Advance(0.1);
    EXPECT_EQ(Scale(player), glm::vec3(0.5f));

    const double time = player.time();
    player.CrossFade("Hold");  // already playing: it goes on
    EXPECT_EQ(player.time(), time);
    // The second CrossFade counts as a play although it leaves the clip's time alone.
    EXPECT_EQ(player.playCount(), 2);
    world.Advance(2.0);
    EXPECT_TRUE(player.IsPlaying("Hold"));  // clamp-forever holds and keeps playing
}

TEST_F(ClipPlayerTest, TimeScaleZeroFreezesScaledClipsButNotRealTimeOnes) {
    auto& scaled = MakePlayer("World");
    auto& ui = MakePlayer("Panel", true);
    world.time().SetTimeScale(0);
    scaled.Play("Grow");
    ui.Play("Grow");
    // With the time scale at 0 this still passes 0.1 s of real time, which is what the Panel's
    // player follows.
    world.Advance(0.1);
    EXPECT_EQ(Scale(scaled), glm::vec3(1, 1, 1));
    EXPECT_NEAR(Scale(ui).x, 1.25f, 1e-5f);
}

TEST_F(ClipPlayerTest, EnablingPlaysTheDefaultClipAndDisablingStopsIt) {
    engine::GameObject& object = world.CreateObject("Coin");
    // Inactive while it is set up, so the clip list and the default name are in place when
    // activation starts the clip.
    object.SetActive(false);
    auto& player = object.AddComponent<engine::ClipPlayer>();
    player.clips = {kGrow};
    player.defaultClip = "Grow";
    object.SetActive(true);
    EXPECT_TRUE(player.IsPlaying("Grow"));
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsPlaying());
    world.Advance(0.1);
    // Had Grow gone on, x would be 1.25 by now.
    EXPECT_EQ(Scale(player), glm::vec3(1, 1, 1));
}

TEST_F(ClipPlayerTest, UnknownNamesAndBrokenTracksAreWarningsNamingTheObject) {
    auto& player = MakePlayer("Button");
    player.clips.push_back(Clip("Lost", ClipWrap::Once, "NoSuchChild", TrackProperty::LocalScale,
                                {{0.0f, {2, 2, 2}}}));
    player.clips.push_back(Clip("Unsorted", ClipWrap::Once, "", TrackProperty::LocalScale,
                                {{0.5f, {2, 2, 2}}, {0.1f, {3, 3, 3}}}));
    // Drops earlier messages, so the checks below can match only what the three Play calls write.
    world.log().Clear();
    EXPECT_FALSE(player.Play("Ani_Nope"));
    // Play returns false only for the name it cannot find. A clip that exists but has an unusable
    // track still starts, and becomes lastPlayed.
    EXPECT_TRUE(player.Play("Lost"));
    EXPECT_TRUE(player.Play("Unsorted"));
    EXPECT_TRUE(world.log().Contains("ClipPlayer on /Button: no clip named \"Ani_Nope\""));
    EXPECT_TRUE(world.log().Contains(
        "ClipPlayer on /Button: clip \"Lost\", track 0: no object at \"NoSuchChild\""));
    EXPECT_TRUE(world.log().Contains("clip \"Unsorted\", track 0: keys are not in ascending time"));
    // Neither broken track has touched the object: a scale of 2 or 3 would show here.
    EXPECT_EQ(Scale(player), glm::vec3(1, 1, 1));
    EXPECT_EQ(player.lastPlayed(), "Unsorted");
}

TEST_F(ClipPlayerTest, APositionTrackOnAUiElementMovesItsAnchoredPosition) {
    auto& player = MakePlayer("Panel");
    auto& rect = Icon(player).gameObject().AddComponent<engine::RectTransform>();
    ASSERT_TRUE(player.Play("Bob"));
    world.Advance(0.25);
    // 0.25 s is no whole number of 0.02 s frames, hence the wide tolerance: 12 frames give 0.48
    // and 13 give 0.52.
    EXPECT_NEAR(rect.anchoredPosition.y, 0.5f, 0.05f);
    EXPECT_EQ(Icon(player).localPosition(), glm::vec3(0.0f));
}

}  // namespace
