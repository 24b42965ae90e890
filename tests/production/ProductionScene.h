// A station with its pick-up slots as a level builds it, for the production tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "island/CustomerManager.h"
#include "island/PlayerControl.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/ProgressCircle.h"
#include "production/UnlockBoxControl.h"
#include "tests/support/TestWorld.h"

namespace production_test {

// One pick-up slot with the parts a level authors for it.
struct SlotParts {
    GetProductPoint* point = nullptr;
    ProgressCircle* ring = nullptr;  // authored inactive, shown when it starts
    engine::SpriteRenderer* arc = nullptr;
    UnlockBoxControl* crate = nullptr;  // authored inactive, shown when the slot opens
    engine::BoxCollider* crateCollider = nullptr;
    engine::GameObject* equipment = nullptr;  // authored inactive
};

// A station as a level builds it (every object first, then the create hooks), seen by an
// orthographic camera looking down +z: slot i and its crate stand at x = 2i - 2. The task board
// lists the station; a smoke template, a product template, a full-screen UI panel (inactive) and
// an optional worker whose behaviour is disabled (it takes units but runs no work loop).
// Set saved keys in the store before Build.
struct ProductionScene {
    struct Options {
        int slotCount = 3;
        float productTime = 2;
        bool isFirstProduct = false;
        bool authoredUnlocked = false;
        bool withWorker = false;
    };

    static constexpr const char* kStationKey = "station_Coconut";
    static std::string SlotKey(int index) { return "slot_Coconut_" + std::to_string(index); }

    engine::World world{testing_support::TestSettings()};
    engine::ScriptedInput input;
    engine::Camera* camera = nullptr;
    ProductionPoint* station = nullptr;
    CustomerManager* board = nullptr;
    engine::GameObject* table = nullptr;
    engine::GameObject* unlockFrame = nullptr;
    engine::GameObject* product = nullptr;
    engine::ParticleEffect* smoke = nullptr;
    engine::GameObject* uiPanel = nullptr;
    PlayerControl* worker = nullptr;
    engine::GameObject* stack = nullptr;
    std::vector<SlotParts> slots;

    ProductionScene();
    void Build(const Options& options);

    void Frame() { world.Step(world.time().fixedStep()); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Steps frames until `done` holds; the frames taken, or -1 when it never held.
    int FramesUntil(const std::function<bool()>& done, int maxFrames = 1000);
    // The saved int of `key`, or -1 when the key is absent.
    int Saved(const std::string& key) {
        return world.prefs().HasKey(key) ? world.prefs().GetInt(key) : -1;
    }
    void Save(const std::string& key, int value) { world.prefs().SetInt(key, value); }

    glm::vec2 ScreenPointOf(const engine::GameObject& object) const;
    // Queues a step of the pointer script for the next frame.
    void Next(engine::ScriptedEvent event);
    double NextFrameTime() {
        return world.time().realtimeSinceStartup() + world.time().fixedStep();
    }

private:
    SlotParts BuildSlot(int index);
    void BuildUi();
};

}  // namespace production_test
