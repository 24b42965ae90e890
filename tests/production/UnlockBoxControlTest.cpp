// Tests of a slot's crate: a tap in the press frame opens it and readies the slot.
#include <gtest/gtest.h>

#include "tests/production/ProductionScene.h"

namespace production_test {
namespace {

// A bought station whose middle slot is opened (status 1), so its crate shows at screen centre.
class UnlockBoxControlTest : public ::testing::Test {
protected:
    // The keys go in before Build because the slots load from them, and the frame lets that load
    // finish. The assert stops a test early if the crate never appeared, since a tap on a hidden
    // crate would prove nothing.
    void SetUp() override {
        scene.Save(ProductionScene::kStationKey, 1);
        scene.Save(ProductionScene::SlotKey(1), 1);
        scene.Build(ProductionScene::Options{});
        scene.Frame();
        ASSERT_TRUE(crate().isAppeared);
    }
    SlotParts& slot() { return scene.slots[1]; }
    UnlockBoxControl& crate() { return *slot().crate; }
    glm::vec2 crateOnScreen() { return scene.ScreenPointOf(crate().gameObject()); }
    // Finds a smoke effect among the root objects other than the template itself. Null means that
    // no copy exists, either because none was made or because it is gone again.
    engine::ParticleEffect* SmokeClone() {
        for (engine::GameObject* root : scene.world.roots())
            if (root != &scene.smoke->gameObject() && root->GetComponent<engine::ParticleEffect>())
                return root->GetComponent<engine::ParticleEffect>();
        return nullptr;
    }

    ProductionScene scene;
};

TEST_F(UnlockBoxControlTest, ATapInThePressFrameOpensTheCrateAndReadiesTheSlot) {
    scene.Next(engine::ScriptedEvent::Tap(0, crateOnScreen()));
    // One frame is enough: the tap is queued for exactly this step, and every effect of the
    // opening is checked right after it.
    scene.Frame();

    EXPECT_FALSE(crate().gameObject().activeSelf());
    EXPECT_FALSE(crate().isAppeared);
    EXPECT_TRUE(slot().point->isReady);
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(1)), 2);
    EXPECT_TRUE(slot().equipment->activeSelf());
    EXPECT_EQ(scene.station->GetProductPoint(), slot().point);

    engine::ParticleEffect* smoke = SmokeClone();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPlaying());
    // The smoke starts one unit above the crate.
    EXPECT_EQ(smoke->transform().position(), crate().transform().position() + glm::vec3(0, 1, 0));
    // The copy must have removed itself by the time 5.1 seconds have passed.
    scene.world.Advance(5.1);
    EXPECT_EQ(SmokeClone(), nullptr);
}

enum class Miss { BehindUi, ColliderInFront, HeldFromAnEarlierFrame };

// Reuses the crate fixture and adds only the parameter interface, because the fixture already
// derives from ::testing::Test.
class UnlockBoxControlMiss : public UnlockBoxControlTest,
                             public ::testing::WithParamInterface<Miss> {};

TEST_P(UnlockBoxControlMiss, LeavesTheCrateClosed) {
    switch (GetParam()) {
        case Miss::BehindUi:
            scene.uiPanel->SetActive(true);
            scene.Next(engine::ScriptedEvent::Tap(0, crateOnScreen()));
            break;
        case Miss::ColliderInFront: {
            engine::GameObject& wall = scene.world.CreateObject("Wall");
            // The camera stands at z = -10 and looks down +z, so a wall at z = -3 lies between it
            // and the crate at z = 0.
            wall.transform().SetPosition(crate().transform().position() + glm::vec3(0, 0, -3));
            wall.AddComponent<engine::BoxCollider>();
            scene.Next(engine::ScriptedEvent::Tap(0, crateOnScreen()));
            break;
        }
        case Miss::HeldFromAnEarlierFrame:
            // The press lands 600 pixels away from the crate and the pointer slides onto it a
            // frame later. The crate is then under a held pointer, but not in the frame of the
            // press.
            scene.Next(engine::ScriptedEvent::Press(0, crateOnScreen() + glm::vec2(0, 600)));
            scene.Frame();
            scene.Next(engine::ScriptedEvent::Move(0, crateOnScreen()));
            break;
    }
    // Runs longer than the single frame a valid tap needs, so a late opening would be caught too.
    scene.Frames(5);

    EXPECT_TRUE(crate().gameObject().activeSelf());
    EXPECT_TRUE(crate().isAppeared);
    EXPECT_FALSE(slot().point->isReady);
    EXPECT_EQ(scene.Saved(ProductionScene::SlotKey(1)), 1);
    EXPECT_EQ(SmokeClone(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(UnlockBoxControl, UnlockBoxControlMiss,
                         ::testing::Values(Miss::BehindUi, Miss::ColliderInFront,
                                           Miss::HeldFromAnEarlierFrame));

}  // namespace
}  // namespace production_test
