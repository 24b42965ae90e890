// Tests of the saved vibration setting applied to haptics when a level starts.
#include <gtest/gtest.h>

#include "controls/SoundManager.h"
#include "engine/haptics/Haptics.h"
#include "tests/controls/SettingsScene.h"

namespace {

// Loads the settings scene with different saved Vibration values, steps one frame, then checks the
// device's enabled state and the calls it recorded. A saved 1 means off, while a saved 0 only
// leaves the device as it was.
class GameSettingTest : public controls_test::SettingsScene {
protected:
    engine::Haptics& device() { return world.Service<engine::Haptics>(); }
};

TEST_F(GameSettingTest, ASavedVibrationOffKeepsHapticsOffFromTheFirstFrame) {
    Load({{"Vibration", 1}});
    world.Step(world.time().fixedStep());
    EXPECT_FALSE(device().enabled());
    haptics().Clear();  // switching off stops whatever vibrated
    SoundManager::instance->PlayVibration_Light();
    SoundManager::instance->PlayVibration_Middle();
    EXPECT_TRUE(haptics().calls().empty());
}

TEST_F(GameSettingTest, ASavedVibrationOnNeverSwitchesHapticsOn) {
    // Switched off before the load, so that a scene which turned haptics on for a saved 0 would be
    // caught after the step.
    device().SetEnabled(false);
    Load({{"Vibration", 0}});
    world.Step(world.time().fixedStep());
    EXPECT_FALSE(device().enabled());
}

TEST_F(GameSettingTest, ASavedVibrationOnLeavesHapticsWorking) {
    Load();
    world.Step(world.time().fixedStep());
    EXPECT_TRUE(device().enabled());
    SoundManager::instance->PlayVibration_Light();
    EXPECT_EQ(haptics().calls().size(), 1u);
}

}  // namespace
