// Tests of the swimming fish: the clip numbers drawn, switching off and on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ambience/FishAnimationControl.h"
#include "tests/ambience/AmbienceScene.h"

namespace ambience_test {
namespace {

// Drives a fish that cross-fades between numbered swim clips, and reads the result from its clip
// player's fade count and last clip name. MakeFish must come first in a test, since it sets the
// player and fish pointers that ClipsOver and the tests use.
class FishAnimationControlTest : public AmbienceScene {
protected:
    FishAnimationControl& MakeFish(int maxNum) {
        engine::GameObject& object = Make("Fish");
        player = &object.AddComponent<engine::ClipPlayer>();
        player->playAutomatically = false;
        // Four clips exist even though maxNum 4 should reach only Swim3, so a draw that wrongly
        // included maxNum would show up as a 4.
        for (int k = 1; k <= 4; ++k) {
            engine::AnimationClip clip;
            clip.name = "Swim" + std::to_string(k);
            clip.wrap = engine::ClipWrap::Loop;
            clip.tracks.push_back(
                {"", engine::TrackProperty::LocalScale, {{0, glm::vec3(1)}, {1, glm::vec3(1.1f)}}});
            player->clips.push_back(clip);
        }
        fish = &object.AddComponent<FishAnimationControl>();
        fish->_animation = player;
        fish->aniName = "Swim";
        fish->maxNum = maxNum;
        return *fish;
    }
    // The clip numbers cross-faded to over `seconds` of game time.
    std::set<int> ClipsOver(double seconds) {
        std::set<int> played;
        // Starting at -1 makes the first frame count as a change, so a clip faded to on that frame
        // is recorded.
        int fades = -1;
        for (double t = 0; t < seconds; t += kFrame) {
            Frame();
            if (player->playCount() != fades) {
                fades = player->playCount();
                // The name is empty before the first fade, and substr(4) would throw on it.
                // Otherwise it strips "Swim", so "Swim3" gives 3.
                if (!player->lastPlayed().empty())
                    played.insert(std::stoi(player->lastPlayed().substr(4)));
            }
        }
        return played;
    }

    engine::ClipPlayer* player = nullptr;
    FishAnimationControl* fish = nullptr;
};

TEST_F(FishAnimationControlTest, ClipNumbersComeFromOneUpToButNotIncludingMaxNum) {
    for (auto [maxNum, expected] :
         {std::pair{2, std::set<int>{1}}, std::pair{4, std::set<int>{1, 2, 3}}}) {
        MakeFish(maxNum);
        // 900 s is 45000 frames, long enough for every allowed number to be expected at least
        // once.
        EXPECT_EQ(ClipsOver(900), expected) << "maxNum " << maxNum;
        world.Destroy(fish->gameObject());
        Frame();
    }
}

TEST_F(FishAnimationControlTest, SwitchingOffStopsTheSwimAndAStartUpSwitchOnlyRecords) {
    MakeFish(4);
    world.random().Queue(10);
    // The second queued value picks the clip, so 2 gives Swim2.
    world.random().Queue(2);
    Frame();
    EXPECT_EQ(player->lastPlayed(), "Swim2");

    fish->SetFarmActive(false, false);
    EXPECT_FALSE(player->enabled());
    // With the second argument true, only isActive changes; the player stays off, and the 30 s
    // below bring no new fade.
    fish->SetFarmActive(true, true);
    EXPECT_TRUE(fish->isActive);
    EXPECT_FALSE(player->enabled());
    const int fades = player->playCount();
    world.Advance(30);
    EXPECT_EQ(player->playCount(), fades);

    world.random().Queue(10);
    world.random().Queue(3);
    fish->SetFarmActive(true, false);
    EXPECT_TRUE(player->enabled());
    // No frame has run since the switch, so SetFarmActive itself must start the swim.
    EXPECT_EQ(player->lastPlayed(), "Swim3");
}

}  // namespace
}  // namespace ambience_test
