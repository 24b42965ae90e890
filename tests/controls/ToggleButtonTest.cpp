// Tests of the settings switches: saved at once, the knob's slide, click sounds, music, vibration.
#include <gtest/gtest.h>

#include "controls/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "tests/controls/SettingsScene.h"

namespace {

using engine::AudioCallKind;
using Clips = std::vector<std::string>;

// Taps the switches through the pointer feed and checks what follows: the DataManager flag, the
// value in prefs, the knob's slide, the click, and the music or haptics. The settings record what
// is off, so 1 means off and 0 means on. Flag and value change at the tap, but the switch looks
// settled only after the slide. The tests therefore advance past the motion before they check a
// switch at rest or tap it again expecting an effect.
const glm::vec2 kOnPos{74, 4};
const glm::vec2 kOffPos{-74, 4};
const engine::Colour kOnColor{0, 0.9f, 0, 0.9f};
const engine::Colour kOffColor{0.9f, 0, 0, 0.9f};
constexpr double kPastTheMotion = 0.3;  // the knob takes 0.25 real seconds

class ToggleButtonTest : public controls_test::SettingsScene {
protected:
    // Describes a switch at rest. The label is hidden while the knob slides, so this fails in the
    // middle of a slide.
    void ExpectShows(const std::string& name, bool off) {
        SCOPED_TRACE(name + (off ? " off" : " on"));
        EXPECT_EQ(KnobPosition(name), off ? kOffPos : kOnPos);
        EXPECT_EQ(Track(name).colour, off ? kOffColor : kOnColor);
        EXPECT_EQ(Label(name).text, off ? "OFF" : "ON");
        EXPECT_TRUE(LabelShown(name));
    }
    // Gives the live flag by reference; a name other than Sfx or Music gives the vibration flag.
    bool& Flag(const std::string& name) {
        DataManager& data = *DataManager::instance;
        return name == "Sfx"     ? data.m_isSfxOff
               : name == "Music" ? data.m_isMusicOff
                                 : data.m_isVibrationOff;
    }
};

// The key is the one used in prefs and may differ in case from the object's name: Sfx is saved
// under sfx, but Vibration under Vibration.
struct SwitchCase {
    const char* name;
    const char* key;
};

class ToggleButtonSaveTest : public ToggleButtonTest,
                             public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ToggleButtonSaveTest, EachTapSavesTheSettingAtOnceWithoutFlushing) {
    const SwitchCase c = GetParam();
    Load();
    ExpectShows(c.name, false);

    Tap(c.name);
    EXPECT_TRUE(Flag(c.name));
    // The default of -1 keeps a missing key from passing for a saved 0 or 1.
    EXPECT_EQ(world.prefs().GetInt(c.key, -1), 1);
    // The store's own values are the flushed ones, so this read and the one above tell saving from
    // flushing.
    EXPECT_FALSE(store->stored().contains(c.key));
    world.Advance(kPastTheMotion);
    ExpectShows(c.name, true);

    Tap(c.name);
    EXPECT_FALSE(Flag(c.name));
    EXPECT_EQ(world.prefs().GetInt(c.key, -1), 0);
    world.Advance(kPastTheMotion);
    ExpectShows(c.name, false);
    EXPECT_EQ(world.prefs().values().size(), 1u);  // only this switch's setting was written
}

INSTANTIATE_TEST_SUITE_P(Switches, ToggleButtonSaveTest,
                         ::testing::Values(SwitchCase{"Sfx", "sfx"}, SwitchCase{"Music", "music"},
                                           SwitchCase{"Vibration", "Vibration"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToggleButtonTest, TheKnobSlidesOnRealTimeAndTapsDuringTheSlideAreIgnored) {
    Load();
    world.time().SetTimeScale(0);  // the settings panel pauses the game
    Tap("Music");
    // Too few frames to finish the slide, so the knob lies strictly between 74 and -74.
    Frames(3);
    const glm::vec2 midway = KnobPosition("Music");
    EXPECT_LT(midway.x, kOnPos.x);
    EXPECT_GT(midway.x, kOffPos.x);
    EXPECT_FALSE(LabelShown("Music"));

    // If both taps counted, the flag would end up true again, so it is the single click below that
    // shows they were ignored.
    Tap("Music");
    Tap("Music");
    EXPECT_TRUE(Flag("Music"));
    EXPECT_EQ(world.prefs().GetInt("music"), 1);
    EXPECT_EQ(OneShots(), (Clips{"button"}));  // the ignored taps make no click either

    world.Advance(kPastTheMotion);
    ExpectShows("Music", true);
    Tap("Music");  // the slide is over: taps count again
    EXPECT_FALSE(Flag("Music"));
}

TEST_F(ToggleButtonTest, TheClickSoundsOnlyWhenEffectsAreOnAfterTheTap) {
    Load();
    Tap("Sfx");  // effects go off: silent
    EXPECT_TRUE(OneShots().empty());
    world.Advance(kPastTheMotion);
    // Another switch stays silent too: the click depends on the effects setting, not on which
    // switch is tapped.
    Tap("Vibration");
    EXPECT_TRUE(OneShots().empty());
    world.Advance(kPastTheMotion);

    Tap("Sfx");  // effects come on: the click plays
    EXPECT_EQ(OneShots(), (Clips{"button"}));
    world.Advance(kPastTheMotion);
    Tap("Vibration");
    EXPECT_EQ(OneShots(), (Clips{"button", "button"}));
}

TEST_F(ToggleButtonTest, TheMusicSwitchPausesTheMusicAtTheTapAndPlaysItAgain) {
    Load();
    Frames(1);
    SoundManager& sound = *SoundManager::instance;
    ASSERT_TRUE(sound.musicSource->isPlaying());

    Tap("Music");
    // Checked before the slide has had time to end, since the music stops at the tap and not when
    // the knob arrives.
    EXPECT_EQ(MusicCalls(AudioCallKind::Pause).size(), 1u);
    EXPECT_FALSE(sound.musicSource->isPlaying());
    world.Advance(kPastTheMotion);
    EXPECT_FALSE(sound.musicSource->isPlaying());

    Tap("Music");
    EXPECT_EQ(MusicCalls(AudioCallKind::Play).size(), 2u);
    EXPECT_TRUE(sound.musicSource->isPlaying());
}

TEST_F(ToggleButtonTest, SwitchingVibrationOffSilencesEveryVibrationUntilItIsSwitchedOn) {
    Load();
    SoundManager& sound = *SoundManager::instance;
    Tap("Vibration");
    EXPECT_FALSE(world.Service<engine::Haptics>().enabled());
    // Drops anything recorded up to here, so only the vibrations asked for next are counted.
    haptics().Clear();
    sound.PlayVibration_Light();
    sound.PlayVibration_Strong();
    EXPECT_TRUE(haptics().calls().empty());

    world.Advance(kPastTheMotion);
    Tap("Vibration");
    EXPECT_TRUE(world.Service<engine::Haptics>().enabled());
    sound.PlayVibration_Light();
    // One call only: the two asked for while vibration was off were dropped, not held back.
    EXPECT_EQ(haptics().calls().size(), 1u);
}

TEST_F(ToggleButtonTest, ReopeningThePanelAfterAnInterruptedSlideShowsTheSavedSettingAtRest) {
    // Music has no saved value here and so has to show as on.
    Load({{"sfx", 1}, {"Vibration", 1}});
    ExpectShows("Sfx", true);
    ExpectShows("Music", false);
    ExpectShows("Vibration", true);

    Tap("Music");
    // Two frames leave the slide unfinished when the panel is hidden.
    Frames(2);
    engine::GameObject& panel = *world.Find("/Canvas/Settings");
    panel.SetActive(false);
    Frames(10);
    panel.SetActive(true);
    // No frame runs after the panel is shown, so the knob, colour and label must be set at once
    // from the setting, not from where the slide stopped.
    ExpectShows("Music", true);
    // Taps are ignored during a slide, so this one counting proves that none is running.
    Tap("Music");  // no slide left running
    EXPECT_FALSE(Flag("Music"));
}

}  // namespace
