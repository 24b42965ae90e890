// Tests of the appearance effect: phases chained, settling on the created scale, disabling.
#include "effects/AppearScript.h"
#include "tests/effects/EffectTest.h"

namespace {

using effects_testing::Near;

class AppearScriptTest : public effects_testing::EffectTest {
protected:
    AppearScript& appear = Make<AppearScript>(glm::vec3(2.0f));

    AppearScriptTest() {
        appear.speed = 2.0f;  // a quarter of a phase per frame: each phase takes five steps
        Warm();
    }
};

TEST_F(AppearScriptTest,
       TheFixedSequenceChainsItsPhasesWithoutAnIdleFrameAndSettlesOnTheCreatedScale) {
    Show(appear);
    const glm::vec3 flat{1.0f, 0.1f, 1.0f}, tall{0.9f, 1.2f, 0.9f}, wide{1.1f, 0.9f, 1.1f},
        original{2.0f};
    // The frame after which each scale is expected; frame 0 is the enable itself.
    const std::vector<std::pair<int, glm::vec3>> expected = {
        {0, flat + (tall - flat) * 0.25f},
        {3, tall},
        {4, tall},
        {5, tall + (wide - tall) * 0.25f},
        {9, wide},
        {10, wide + (original - wide) * 0.25f},
        {14, original},
        {20, original},
    };
    int frame = 0;
    for (const auto& [at, scale] : expected) {
        Frames(at - frame);
        frame = at;
        EXPECT_TRUE(Near(ScaleOf(appear), scale)) << "after frame " << at;
    }
    EXPECT_EQ(ScaleOf(appear), original);

    // Scale changes by other code are undone by the next appearance.
    appear.transform().SetLocalScale(glm::vec3(5.0f));
    Show(appear, false);
    Show(appear);
    EXPECT_TRUE(Near(ScaleOf(appear), flat + (tall - flat) * 0.25f));
    Frames(15);
    EXPECT_EQ(ScaleOf(appear), original);
}

TEST_F(AppearScriptTest, TheTargetSequenceWithTheDefaultTargetVanishesForTwoPhasesThenGrowsBack) {
    appear.withScaleControl = true;
    Show(appear);
    EXPECT_TRUE(Near(ScaleOf(appear), glm::vec3(2.0f, 0.2f, 2.0f) * 0.75f)) << "flattened first";
    for (int frame = 1; frame <= 14; ++frame) {
        world.Step(kFrame);
        if (frame >= 3 && frame <= 9) {
            EXPECT_EQ(ScaleOf(appear), glm::vec3(0.0f)) << "frame " << frame;
        }
    }
    EXPECT_EQ(ScaleOf(appear), glm::vec3(2.0f));
}

TEST_F(AppearScriptTest, DisablingLeavesTheScaleWhereTheSequenceStopped) {
    Show(appear);
    Frames(6);
    const glm::vec3 stopped = ScaleOf(appear);
    Show(appear, false);
    Frames(10);
    EXPECT_EQ(ScaleOf(appear), stopped);
}

TEST_F(AppearScriptTest, AppearStartsFromTheCurrentScaleWithoutFlattening) {
    Show(appear);
    Frames(20);
    appear.Appear();
    EXPECT_TRUE(Near(ScaleOf(appear),
                     glm::vec3(2.0f) + (glm::vec3(0.9f, 1.2f, 0.9f) - glm::vec3(2.0f)) * 0.25f));
    Frames(15);
    EXPECT_EQ(ScaleOf(appear), glm::vec3(2.0f));
}

}  // namespace
