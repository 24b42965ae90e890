// The bootstrap objects and a settings panel as scene data authors them, for the settings tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/SoundManager.h"
#include "controls/ToggleButton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace controls_test {

// Pointer events for the next frame only.
class PointerFeed : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    std::vector<engine::InputEvent> Poll(double) override { return std::exchange(next, {}); }
};

// The bootstrap objects and a settings panel as scene data authors them
// (tests/fixtures/controls/SettingsScene.json, clips from the game's own assets/sounds): a
// DataManager, the SoundManager with its three sources, the three switches under
// /Canvas/Settings, each bound to BtnTapped on press, and a GameSetting. The store starts with
// `saved` as flushed values, as on a launch over an existing save.
class SettingsScene : public ::testing::Test {
protected:
    engine::World world{testing_support::TestSettings(ISLAND_ASSET_DIR)};
    PointerFeed pointer;
    engine::MemoryPrefsStore* store = nullptr;

    // Builds the scene (its create wave runs); no frame is stepped.
    void Load(engine::PrefsStore::Values saved = {});
    // A press and release on the named switch ("Sfx", "Music", "Vibration") in one frame.
    void Tap(const std::string& name);
    void Frames(int count);

    engine::GameObject& SwitchObject(const std::string& name);
    engine::Image& Track(const std::string& name);
    glm::vec2 KnobPosition(const std::string& name);
    engine::Text& Label(const std::string& name);
    bool LabelShown(const std::string& name);

    engine::RecordingAudioBackend& audio();
    engine::RecordingHapticsBackend& haptics();
    // The clips of the one-shots played so far, in order.
    std::vector<std::string> OneShots();
    std::vector<engine::AudioCall> MusicCalls(engine::AudioCallKind kind);
};

}  // namespace controls_test
