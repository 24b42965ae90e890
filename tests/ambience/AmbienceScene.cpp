// A world for the ambience tests: saved state, a wallet, a camera looking down and a UI panel.
#include "tests/ambience/AmbienceScene.h"

#include <memory>

#include "economy/MoneyManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/DataManager.h"

namespace ambience_test {

// Builds the shared world in the constructor, so a derived fixture's SetUp already finds the
// camera, wallet and inactive panel. The objects are made between BeginBatch and EndBatch. Tests
// then turn a world point into pixels with OnScreen, queue a press there with TapNext and run a
// Frame to carry it out.
AmbienceScene::AmbienceScene() {
    world.SetPrefs(
        std::make_unique<engine::MemoryPrefsStore>(world.log(), engine::PrefsStore::Values{}));
    world.SetInputSource(&input);
    world.lifecycle().BeginBatch();
    world.CreateObject("DataManager").AddComponent<DataManager>();
    engine::GameObject& cameraObject = Make("Main Camera", {0, 0, -10});
    cameraObject.SetTag(std::string(engine::Camera::kMainCameraTag));
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    wallet = &Make("GameManager").AddComponent<MoneyManager>();

    engine::GameObject& canvas = Make("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    uiPanel = &Make("Panel", {}, &canvas);
    uiPanel->AddComponent<engine::RectTransform>().sizeDelta = {4000, 4000};
    uiPanel->AddComponent<engine::Image>();
    uiPanel->SetActive(false);
    world.lifecycle().EndBatch();
}

engine::GameObject& AmbienceScene::Make(const char* name, glm::vec3 position,
                                        engine::GameObject* parent) {
    // Without a parent a null transform is passed. The position is set after parenting.
    engine::GameObject& object = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    object.transform().SetPosition(position);
    return object;
}

glm::vec2 AmbienceScene::OnScreen(glm::vec3 worldPoint) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

void AmbienceScene::TapNext(glm::vec2 at) {
    // The tap is stamped one kFrame ahead of the present real time, so the test must step at least
    // that far before expecting an effect.
    input.Add(engine::ScriptedEvent::Tap(world.time().realtimeSinceStartup() + kFrame, at));
}

}  // namespace ambience_test
