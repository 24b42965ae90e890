// Tests of the floating reward: paying once per tap, UI in front, and how a crossing ends.
#include <gtest/gtest.h>

#include "ambience/FloatingObject.h"
#include "economy/MoneyEarnedEffect.h"
#include "economy/MoneyManager.h"
#include "engine/render/WorldText.h"
#include "tests/ambience/AmbienceScene.h"

namespace ambience_test {
namespace {

// A reward with two variants, one start point on each side and every effect, waiting 5 s
// between appearances. Its first appearance is queued: variant 1, `side` (a value ≤ 0.5 starts
// on the left), a 30 s crossing, the only start point.
class FloatingObjectTest : public AmbienceScene {
protected:
    // Builds the reward under a "Sea" root together with its start points. ClonesOf relies on
    // this, as it searches the children of the reward's parent.
    void SetUp() override {
        engine::GameObject& root = Make("Sea");
        engine::GameObject& drifter = Make("Reward", {}, &root);
        reward = &drifter.AddComponent<FloatingObject>();
        collider = &drifter.AddComponent<engine::BoxCollider>();
        collider->size = glm::vec3(2.0f);
        reward->tapDetectCollider = collider;
        reward->coinsReward = 25;
        // Equal bounds fix the wait at 5 s whatever is drawn, so the tests can time the next
        // appearance.
        reward->minAppearTime = reward->maxAppearTime = 5;
        reward->moneyManager = wallet;
        for (const char* name : {"Barrel", "Crate"}) {
            engine::GameObject& variant = Make(name, {}, &drifter);
            // Both variants start hidden, so an active one afterwards must have been shown by the
            // reward.
            variant.SetActive(false);
            reward->floatingObjs.emplace_back(&variant);
        }
        burst = MakeEffect("CoinBurst", {0, 2, 0}, drifter);
        reward->coinEffectObj = burst;
        reward->smokeEffect = MakeEffect("Smoke", {}, drifter);
        engine::GameObject& label = Make("Label", {}, &drifter);
        label.AddComponent<engine::WorldText>();
        label.AddComponent<MoneyEarnedEffect>().amountText =
            label.GetComponent<engine::WorldText>();
        label.SetActive(false);
        reward->moneyEarnedEffectObj = &label;
        reward->startPosLefts.emplace_back(&Make("Left", {-3, 0, 0}, &root));
        reward->startPosRights.emplace_back(&Make("Right", {3, 0, 0}, &root));
        Frame();  // first frame: the 5 s wait begins
    }
    engine::ParticleEffect* MakeEffect(const char* name, glm::vec3 at, engine::GameObject& parent) {
        engine::GameObject& object = Make(name, at, &parent);
        auto* effect = &object.AddComponent<engine::ParticleEffect>();
        // The effect neither plays on waking nor starts active, so anything seen later was set off
        // by the reward.
        effect->playOnAwake = false;
        object.SetActive(false);
        return effect;
    }
    void AppearFrom(float side) {
        // The values must be queued in the order the reward draws them, and before the frame on
        // which it appears.
        for (double v : {1.0, static_cast<double>(side), 30.0, 0.0}) world.random().Queue(v);
        while (!reward->isAppeared) Frame();
    }
    glm::vec3 Position() const { return reward->transform().position(); }
    engine::GameObject& Variant(int i) {
        return *reward->floatingObjs[static_cast<std::size_t>(i)];
    }
    // Clones made under the sea object (the reward, start points and their clones are its
    // children).
    int ClonesOf(const char* name) {
        int count = 0;
        // Matching by prefix accepts whatever a clone's name adds after the original's.
        for (engine::Transform* child : reward->transform().parent()->children())
            if (child->gameObject().name().starts_with(name) && child != &burst->transform())
                ++count;
        return count;
    }

    FloatingObject* reward = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::ParticleEffect* burst = nullptr;
};

TEST_F(FloatingObjectTest, ADoubleTapPaysOnceAndTheNextAppearanceFollowsTheWait) {
    AppearFrom(0.2f);
    EXPECT_TRUE(Variant(1).activeSelf());
    EXPECT_FALSE(Variant(0).activeSelf());
    // Both taps aim at this point, saved before the first one, so the second lands where the
    // reward was caught.
    const glm::vec3 caught = Position();
    TapNext(OnScreen(caught));
    Frame();
    TapNext(OnScreen(caught));
    Frames(3);

    // One payment of 25; a second tap that counted would make it 50.
    EXPECT_EQ(wallet->currentCoin, 25);
    EXPECT_TRUE(reward->isTapped);
    EXPECT_FALSE(reward->isAppeared);
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(Variant(1).activeSelf());
    EXPECT_EQ(ClonesOf("Label"), 1);
    EXPECT_EQ(ClonesOf("CoinBurst"), 1);
    EXPECT_EQ(ClonesOf("Smoke"), 1);
    const glm::vec3 stoppedAt = Position();
    // A crossing covers 20 units in 30 s, about 0.013 a frame, so 0.05 allows roughly three frames
    // of drift before the stop.
    EXPECT_NEAR(stoppedAt.x, caught.x, 0.05f);

    // Only the tap schedules another crossing, after the authored wait.
    world.Advance(4.8);
    // At most 4.88 s have passed since the first tap, so the 5 s wait is still running; the 0.3 s
    // below takes it past the end.
    EXPECT_FALSE(reward->isAppeared);
    EXPECT_EQ(Position(), stoppedAt);
    // Only the variant is fixed this time, so that Variant(1) can be checked again; the other
    // draws are left to chance.
    world.random().Queue(1);
    world.Advance(0.3);
    EXPECT_TRUE(reward->isAppeared);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(Variant(1).activeSelf());
}

TEST_F(FloatingObjectTest, ATapOnUiOverTheRewardPaysNothing) {
    AppearFrom(0.2f);
    // The panel covers the screen, so the tap at the reward's own position meets UI first.
    uiPanel->SetActive(true);
    TapNext(OnScreen(Position()));
    Frames(2);

    EXPECT_EQ(wallet->currentCoin, 0);
    EXPECT_TRUE(reward->isAppeared);
    EXPECT_EQ(ClonesOf("Smoke"), 0);
}

// One case: `side` is the value queued for the side draw, and `travel` is the signed distance
// expected along x.
struct Crossing {
    float side;
    float travel;
};

class FloatingObjectCrossing : public FloatingObjectTest,
                               public ::testing::WithParamInterface<Crossing> {};

// 0.5 itself starts on the left: only a value above it picks the right.
TEST_P(FloatingObjectCrossing, ACrossingEndsExactlyTwentyUnitsOnAndAMissedOneNeverComesBack) {
    AppearFrom(GetParam().side);
    // The sign of the travel tells which side the crossing should have started from: left starts
    // move towards +x, right starts towards −x.
    const auto& starts = GetParam().travel > 0 ? reward->startPosLefts : reward->startPosRights;
    const glm::vec3 start = starts.front()->transform().position();
    // This stops just short of the 30 s crossing, and the next 0.2 s carries it just past the end.
    world.Advance(29.9);
    EXPECT_TRUE(reward->isAppeared);
    world.Advance(0.2);

    EXPECT_FALSE(reward->isAppeared);
    EXPECT_FALSE(reward->isTapped);
    // The comparison is exact, with no tolerance for summed steps: from the left −3 becomes 17,
    // from the right 3 becomes −17.
    EXPECT_EQ(Position(), start + glm::vec3(GetParam().travel, 0, 0));
    EXPECT_FALSE(Variant(1).activeSelf());
    EXPECT_FALSE(collider->enabled());
    // Nothing is scheduled after a miss, and 200 s, forty times the wait, confirms that the reward
    // stays away.
    EXPECT_FALSE(reward->IsInvoking("SetAppear"));
    world.Advance(200);
    EXPECT_FALSE(reward->isAppeared);
    EXPECT_FALSE(Variant(1).activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Sides, FloatingObjectCrossing,
                         ::testing::Values(Crossing{0.5f, FloatingObject::kTravel},
                                           Crossing{0.75f, -FloatingObject::kTravel}));

}  // namespace
}  // namespace ambience_test
