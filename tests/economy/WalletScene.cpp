// A level as the wallet sees it, built as a scene load builds it, over a given save.
#include "tests/economy/WalletScene.h"

#include <memory>
#include <string>
#include <variant>

#include "engine/ui/RectTransform.h"

namespace economy_test {

namespace {

// Gives the object a clip that starts at 1.2 times its size and returns to normal after 0.2 s. The
// clip does not start by itself, so a bump seen in a test was played by the code under test.
engine::ClipPlayer& AddBump(engine::GameObject& object) {
    auto& player = object.AddComponent<engine::ClipPlayer>();
    engine::AnimationClip bump;
    bump.name = "Bump";
    bump.tracks.push_back({"",
                           engine::TrackProperty::LocalScale,
                           {{0.0f, glm::vec3(1.2f)}, {0.2f, glm::vec3(1.0f)}}});
    player.clips.push_back(bump);
    player.defaultClip = "Bump";
    player.playAutomatically = false;
    return player;
}

}  // namespace

WalletScene::WalletScene(engine::PrefsStore::Values saved) {
    // `store` keeps a plain pointer to the object that the world owns after SetPrefs. The prefs
    // are in place before DataManager is created, so it can read the save.
    auto owned = std::make_unique<engine::MemoryPrefsStore>(world.log(), std::move(saved));
    store = owned.get();
    world.SetPrefs(std::move(owned));

    // The create hooks are held back until EndBatch. MoneyManager is added before its HUD exists,
    // and without the batch its hook could run before BuildHud has filled in its fields.
    world.lifecycle().BeginBatch();
    data = &world.CreateObject("DataManager").AddComponent<DataManager>();
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    // The tag marks this camera as the main one, for code that looks it up by tag.
    cameraObject.SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->orthographic = true;
    engine::GameObject& gameManager = world.CreateObject("GameManager");
    wallet = &gameManager.AddComponent<MoneyManager>();
    BuildHud(gameManager);
    world.lifecycle().EndBatch();
}

// Needs `wallet` to be set already, because its last step writes the HUD parts into the wallet's
// fields, as a level scene would have them wired.
void WalletScene::BuildHud(engine::GameObject& gameManager) {
    engine::GameObject& canvasObject = world.CreateObject("Canvas", &gameManager.transform());
    canvasObject.AddComponent<engine::RectTransform>();
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    canvas->referenceResolution = {540, 960};

    engine::GameObject& coinCounter = AddUi("CoinIcon", canvasObject.transform(), {-200, 440});
    coinIcon = &coinCounter.AddComponent<engine::Image>();
    coinAni = &AddBump(coinCounter);
    coinShaker = &coinCounter.AddComponent<engine::UiShake>();
    coinText =
        &AddUi("CoinText", canvasObject.transform(), {-100, 440}).AddComponent<engine::Text>();
    engine::GameObject& flyingCoin = AddUi("FlyingCoin", canvasObject.transform(), {0, 0});
    coinTemplate = &flyingCoin.AddComponent<engine::Image>();
    flyingCoin.SetActive(false);

    engine::GameObject& gemCounter = AddUi("GemIcon", canvasObject.transform(), {150, 440});
    gemIcon = &gemCounter.AddComponent<engine::Image>();
    gemAni = &AddBump(gemCounter);
    gemText = &AddUi("GemText", canvasObject.transform(), {220, 440}).AddComponent<engine::Text>();

    wallet->coinText = coinText;
    wallet->coinImageObj = coinTemplate;
    wallet->coinImageToAdd = coinIcon;
    wallet->coinImageAni = coinAni;
    wallet->coinShaker = coinShaker;
    wallet->gemText = gemText;
    wallet->gemImageObj = gemIcon;
    wallet->gemImageAni = gemAni;
}

// Position and size are in canvas units, so the 40 x 40 box covers 80 x 80 pixels on the screen.
engine::GameObject& WalletScene::AddUi(const char* name, engine::Transform& parent,
                                       glm::vec2 position) {
    engine::GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = {40, 40};
    return object;
}

std::string WalletScene::Flushed(const std::string& key) const {
    // Looks at the flushed values only, so a change that is still waiting to be written does not
    // show. An integer such as 7 comes back as "7", and a value of another type as "?", which
    // keeps it apart from a missing key.
    const auto it = store->stored().find(key);
    if (it == store->stored().end()) return "";
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return std::to_string(*number);
    return "?";
}

}  // namespace economy_test
