// The bootstrap objects and a settings panel as scene data authors them, for the settings tests.
#include "tests/controls/SettingsScene.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"

namespace controls_test {

// Builds the settings scene from its JSON fixture and gives the tests short ways to tap a switch,
// read how it is drawn and filter what the recording backends captured. Load has to come first,
// since the lookups go by object paths that the fixture creates. It puts the prefs store and the
// pointer source into the world before building, so code that runs in the create wave already
// meets the saved values. Tap then fills the pointer feed, and stepping the world delivers it.
void SettingsScene::Load(engine::PrefsStore::Values saved) {
    auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved));
    // Taken before the move below hands ownership to the world; the raw pointer is for looking
    // only.
    store = owned.get();
    world.SetPrefs(std::move(owned));
    world.SetInputSource(&pointer);

    std::ifstream file(ISLAND_FIXTURE_DIR "/controls/SettingsScene.json");
    std::stringstream text;
    text << file.rdbuf();
    const engine::SceneReadResult read =
        engine::ReadSceneText(ISLAND_ASSET_DIR, text.str(), "SettingsScene.json");
    // Has to come before read.data is dereferenced; only the first problem is reported.
    if (!read.problems.empty())
        throw std::runtime_error("SettingsScene.json: " + read.problems.front());
    engine::BuildScene(world, *read.data);
}

void SettingsScene::Tap(const std::string& name) {
    const glm::vec2 at = SwitchObject(name).GetComponent<engine::RectTransform>()->screenPosition();
    // Both events share one point and one frame, and Poll empties the list, so later steps do not
    // repeat the tap.
    pointer.next = {engine::InputEvent::Press(at), engine::InputEvent::Release(at)};
    world.Step(world.time().fixedStep());
}

void SettingsScene::Frames(int count) { world.AdvanceFrames(count); }

engine::GameObject& SettingsScene::SwitchObject(const std::string& name) {
    engine::GameObject* found = world.Find("/Canvas/Settings/" + name);
    if (!found) throw std::runtime_error("no switch " + name);
    return *found;
}

engine::Image& SettingsScene::Track(const std::string& name) {
    return *SwitchObject(name).GetComponent<engine::Image>();
}

glm::vec2 SettingsScene::KnobPosition(const std::string& name) {
    return world.Find("/Canvas/Settings/" + name + "/Knob")
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition;
}

engine::Text& SettingsScene::Label(const std::string& name) {
    return *world.Find("/Canvas/Settings/" + name + "/Label")->GetComponent<engine::Text>();
}

bool SettingsScene::LabelShown(const std::string& name) {
    return Label(name).gameObject().activeSelf();
}

engine::RecordingAudioBackend& SettingsScene::audio() {
    return *world.Service<engine::AudioSystem>().recording();
}

engine::RecordingHapticsBackend& SettingsScene::haptics() {
    return *world.Service<engine::Haptics>().recording();
}

std::vector<std::string> SettingsScene::OneShots() {
    std::vector<std::string> clips;
    for (const engine::AudioCall& call : audio().CallsOf(engine::AudioCallKind::PlayOneShot))
        clips.push_back(call.voice.clip);
    return clips;
}

std::vector<engine::AudioCall> SettingsScene::MusicCalls(engine::AudioCallKind kind) {
    std::vector<engine::AudioCall> calls;
    for (const engine::AudioCall& call : audio().CallsOf(kind))
        if (call.voice.sourcePath == "/SoundManager/Music") calls.push_back(call);
    return calls;
}

}  // namespace controls_test
