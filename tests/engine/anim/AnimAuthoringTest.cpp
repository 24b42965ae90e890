// Tests of animation as scene data writes it: controllers, clips and sources built and run.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// Controllers, clips and sources as scene data writes them, built and run.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Button", "components": [
      { "type": "ClipPlayer", "defaultClip": "Ani_ButtonTap", "clips": [
          { "name": "Ani_ButtonTap", "wrap": "Once", "tracks": [
              { "property": "LocalScale",
                "keys": [ {"time": 0, "value": [1, 1, 1]}, {"time": 0.1, "value": [0.9, 1.2, 0.9]} ] } ] } ] },
      { "type": "AudioSource", "clip": "blip", "volume": 0.5 } ] },
  { "name": "Worker", "components": [
      { "type": "Animator", "triggers": ["Walk", "Idle"], "defaultState": "Idle",
        "states": [ {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speed": 2} ],
        "transitions": [ {"to": "Walk", "trigger": "Walk"}, {"from": "Walk", "to": "Idle", "trigger": "Idle"} ] } ] }
] })";

// Takes the scene text through the reader and the builder, then runs each component, so a field
// that is parsed but never applied would show up as wrong behaviour.
TEST(AnimAuthoringTest, ScenesAuthorClipsControllersAndSources) {
    engine::World world{testing_support::TestSettings()};
    engine::SceneReadResult read =
        engine::ReadSceneText(ISLAND_FIXTURE_DIR, kScene, "AnimAuthoring.json");
    // Has to be an ASSERT, because the data is dereferenced next. The streamed front() is
    // evaluated only on failure, when the list is not empty.
    ASSERT_TRUE(read.problems.empty()) << read.problems.front();
    engine::BuildScene(world, *read.data);

    auto& player = *world.Find("/Button")->GetComponent<engine::ClipPlayer>();
    EXPECT_TRUE(player.IsPlaying("Ani_ButtonTap"));  // played automatically on enable
    // Advances exactly to the time of the last key, so the scale must equal that key's value with
    // no blending left.
    world.Advance(0.1);
    EXPECT_EQ(player.transform().localScale(), glm::vec3(0.9f, 1.2f, 0.9f));

    auto& animator = *world.Find("/Worker")->GetComponent<engine::Animator>();
    // The default state is entered on enabling, without a trigger.
    EXPECT_EQ(animator.currentState(), "Idle");
    // The authored transition to Walk gives no "from" state, yet it has to fire from Idle.
    animator.SetTrigger("Walk");
    world.Step(0.02);
    // Checks the clip and not the state: the two names differ only in case, so mixing them up
    // would fail here.
    EXPECT_EQ(animator.currentClip(), "walk");

    auto& source = *world.Find("/Button")->GetComponent<engine::AudioSource>();
    // The source supplies just the clip name; the length comes from the audio service of the same
    // world.
    EXPECT_DOUBLE_EQ(world.Service<engine::AudioSystem>().ClipDuration(source.clip), 0.1);
    // An undeclared trigger, for one, is logged as a warning, so an empty log shows that the
    // authored names agree with each other.
    EXPECT_TRUE(world.log().lines().empty());
}

}  // namespace
