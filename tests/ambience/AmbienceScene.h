// A world for the ambience tests: saved state, a wallet, a camera looking down and a UI panel.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/world/World.h"
#include "tests/support/TestWorld.h"

class MoneyManager;

namespace ambience_test {

// A world for the ambience tests: a DataManager and a wallet (no HUD), an orthographic camera at
// z = −10 looking down +z (the screen centre is world (0, 0)), and a full-screen UI panel that
// starts inactive. Objects are made with Make; pointer steps are queued for the next frame.
class AmbienceScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    AmbienceScene();

    engine::GameObject& Make(const char* name, glm::vec3 position = glm::vec3(0.0f),
                             engine::GameObject* parent = nullptr);
    void Frame(double seconds = kFrame) { world.Step(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    glm::vec2 OnScreen(glm::vec3 worldPoint) const;
    void TapNext(glm::vec2 at);

    engine::World world{testing_support::TestSettings()};
    engine::ScriptedInput input;
    engine::Camera* camera = nullptr;
    MoneyManager* wallet = nullptr;
    engine::GameObject* uiPanel = nullptr;
};

}  // namespace ambience_test
