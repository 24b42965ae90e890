// Tests of the decorations: random placing, spinning through a pause, and buoyancy.
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/Buoyancy.h"
#include "ambience/RandomPlacing.h"
#include "ambience/Rotate.h"
#include "engine/physics/Rigidbody.h"
#include "tests/ambience/AmbienceScene.h"

namespace ambience_test {
namespace {

using DecorationTest = AmbienceScene;

// Toggles one prop fifty times, because the scale and heading are drawn on each enable rather than
// once.
TEST_F(DecorationTest, RandomPlacingGivesTwoDecimalScalesAndWholeDegreeHeadingsOnEveryEnable) {
    engine::GameObject& prop = Make("Palm");
    prop.AddComponent<RandomPlacing>();
    for (int enable = 0; enable < 50; ++enable) {
        prop.SetActive(false);
        prop.SetActive(true);
        const float s = prop.transform().localScale().x;
        EXPECT_EQ(prop.transform().localScale(), glm::vec3(s));
        EXPECT_GE(s, 0.8f);
        EXPECT_LE(s, 1.2f);
        // A two-decimal scale times 100 must be a whole number, within float error: 0.93 gives 93.
        EXPECT_NEAR(s * 100.0f, std::round(s * 100.0f), 1e-3f);
        const glm::vec3 angles = prop.transform().localEulerAngles();
        EXPECT_NEAR(angles.y, std::round(angles.y), 1e-2f);
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    }
}

TEST(RandomPlacingQuantise, RoundsToTwoDecimalsWithHalvesToEven) {
    for (auto [drawn, expected] :
         {std::pair{0.825f, 0.82f}, std::pair{0.835f, 0.84f}, std::pair{1.0049f, 1.0f},
          std::pair{1.2f, 1.2f}, std::pair{0.8f, 0.8f}})
        EXPECT_FLOAT_EQ(RandomPlacing::Quantise(drawn), expected) << drawn;
}

TEST_F(DecorationTest, RotateTurnsThroughAPauseOnlyOnRealTime) {
    for (bool unscaled : {true, false}) {
        engine::GameObject& windmill = Make("Windmill");
        auto& rotate = windmill.AddComponent<Rotate>();
        rotate.speed = 2;
        rotate.eulerAngles = {0, 0, 45};
        rotate.isUnscaledDeltaTime = unscaled;
        world.time().SetTimeScale(0);
        world.Advance(0.5);
        // Speed 2 times 45 degrees a second over 0.5 real seconds is 45 degrees. On scaled time
        // the pause leaves it at 0.
        EXPECT_NEAR(windmill.transform().localEulerAngles().z, unscaled ? 45.0f : 0.0f, 0.01f)
            << unscaled;
        // Time runs again before the next pass makes its windmill.
        world.time().SetTimeScale(1);
        world.Destroy(windmill);
    }
}

TEST_F(DecorationTest, BuoyancyPushesAlongItsUpOnlyBelowTheWaterLine) {
    // Height 0 is the boundary case: a body exactly on the water line gets no push.
    for (auto [height, lifted] : {std::pair{-0.5f, true}, std::pair{0.0f, false}}) {
        engine::GameObject& bottle = Make("Bottle", {0, height, 0});
        bottle.transform().SetEulerAngles({0, 0, 90});  // lying on its side: up is world −x
        auto& body = bottle.AddComponent<engine::Rigidbody>();
        // With gravity off, any velocity comes from buoyancy, so the y check shows that the push
        // follows the tilted body and not world up.
        body.useGravity = false;
        auto& buoyancy = bottle.AddComponent<Buoyancy>();
        buoyancy.rig = &body;
        buoyancy.buoyancy_force = 10;
        Frames(2);
        EXPECT_EQ(body.velocity.x < 0, lifted) << height;
        EXPECT_NEAR(body.velocity.y, 0.0f, 1e-5f);
        world.Destroy(bottle);
    }
}

}  // namespace
}  // namespace ambience_test
