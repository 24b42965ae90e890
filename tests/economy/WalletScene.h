// A level as the wallet sees it, built as a scene load builds it, over a given save.
#pragma once

#include "economy/MoneyManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShake.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace economy_test {

// A level as the wallet sees it, built the way a scene load builds it (all objects first, then
// the create hooks): the bootstrap DataManager over a store holding `saved` as flushed values, an
// orthographic world camera, and the GameManager object with the wallet and its HUD canvas.
// The canvas is laid out at half the screen's resolution (540 x 960 units on 1080 x 1920 pixels),
// so canvas units and pixels differ by a factor of 2.
struct WalletScene {
    engine::World world{testing_support::TestSettings()};
    engine::MemoryPrefsStore* store = nullptr;
    DataManager* data = nullptr;
    engine::Camera* camera = nullptr;
    MoneyManager* wallet = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* coinText = nullptr;
    engine::Image* coinIcon = nullptr;
    engine::Image* coinTemplate = nullptr;  // inactive, as the flying coin's template is authored
    engine::ClipPlayer* coinAni = nullptr;
    engine::UiShake* coinShaker = nullptr;
    engine::Text* gemText = nullptr;
    engine::Image* gemIcon = nullptr;
    engine::ClipPlayer* gemAni = nullptr;

    explicit WalletScene(engine::PrefsStore::Values saved = {});

    void Frame() { world.Step(world.time().fixedStep()); }
    // The saved value of `key` that a flush wrote, or "" when none did.
    std::string Flushed(const std::string& key) const;

private:
    void BuildHud(engine::GameObject& gameManager);
    engine::GameObject& AddUi(const char* name, engine::Transform& parent, glm::vec2 position);
};

}  // namespace economy_test
