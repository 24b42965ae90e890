// Tests of the haptics service: values clamped on their way to the device, and the off switch.
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::HapticCallKind;
using engine::HapticPreset;

// Sends calls through the Haptics service and reads back what its recording backend received, so
// clamping and the off switch are judged by what gets past the service. The fixture's members are
// initialised in the order they are declared, each from the one before, so world has to stay
// first.
class HapticsTest : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings()};
    engine::Haptics& haptics = world.Service<engine::Haptics>();
    // The pointer is dereferenced unchecked, so the test settings must give the service a
    // recording backend.
    engine::RecordingHapticsBackend& recorder = *haptics.recording();
};

TEST_F(HapticsTest, CallsReachTheBackendWithValuesClampedToTheirRanges) {
    world.Step(0.02);
    haptics.PlayPreset(HapticPreset::SoftImpact);
    haptics.PlayPreset(HapticPreset::RigidImpact);
    // Amplitude 0.05 is in range and passes unchanged, frequency 1.5 comes down to 1, and duration
    // -1 comes up to 0.
    haptics.PlayConstant(0.05f, 1.5f, -1);
    haptics.Stop();
    const auto& calls = recorder.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].preset, HapticPreset::SoftImpact);
    EXPECT_EQ(calls[1].preset, HapticPreset::RigidImpact);
    EXPECT_EQ(calls[2].kind, HapticCallKind::Constant);
    EXPECT_EQ(calls[2].amplitude, 0.05f);
    EXPECT_EQ(calls[2].frequency, 1.0f);
    EXPECT_EQ(calls[2].duration, 0.0f);
    EXPECT_EQ(calls[3].kind, HapticCallKind::Stop);
    // Calls are stamped with the world's time, which the single step above moved to 0.02.
    EXPECT_DOUBLE_EQ(calls[3].time, 0.02);
}

TEST_F(HapticsTest, SwitchedOffEverythingIsDroppedAndAVibrationInProgressStops) {
    haptics.PlayConstant(0.5f, 0.5f, 2);
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.enabled());
    haptics.PlayPreset(HapticPreset::SoftImpact);
    haptics.PlayConstant(0.05f, 0.05f, 0.05f);
    haptics.Stop();
    // The two are the first PlayConstant and the Stop sent by SetEnabled(false); the three calls
    // made while off, Stop included, leave no record.
    ASSERT_EQ(recorder.calls().size(), 2u);
    EXPECT_EQ(recorder.calls()[1].kind, HapticCallKind::Stop);

    haptics.SetEnabled(true);
    haptics.PlayPreset(HapticPreset::RigidImpact);
    ASSERT_EQ(recorder.calls().size(), 3u);
    EXPECT_EQ(recorder.calls()[2].preset, HapticPreset::RigidImpact);
}

}  // namespace
