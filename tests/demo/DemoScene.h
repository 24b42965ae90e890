#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/ScriptedInput.h"
#include "engine/world/World.h"
#include "tests/support/TestWorld.h"

// One advert demo scene started as the player starts it, with keys pressed from the test.
class DemoScene {
public:
    explicit DemoScene(std::string_view scene, const std::function<void(engine::World&)>& beforeLaunch = {})
        : world(testing_support::TestSettings(ISLAND_ASSET_DIR)) {
        world.log().SetEchoToStderr(false);
        if (beforeLaunch) beforeLaunch(world);
        launched = testing_support::LaunchInto(world, scene);
        world.SetInputSource(&input);
    }

    // Presses `key` in the next frame and steps that frame.
    void Press(engine::Key key) {
        input.Add(engine::ScriptedEvent::KeyPress(world.time().realtimeSinceStartup(), key));
        Frame();
    }
    void Frame() { world.Step(world.time().fixedStep()); }

    template <class T>
    T* Get(std::string_view path) {
        engine::GameObject* object = world.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    int LogCount(std::string_view text) {
        int n = 0;
        for (const auto& line : world.log().lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    engine::World world;
    engine::ScriptedInput input;
    bool launched = false;
};
