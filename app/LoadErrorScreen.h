// The window's screen after a level failed to load: the loader's message and a Quit button.
#pragma once

#include <string>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {
class World;
}

// The window's screen after a level failed to load: what the loader said and a Quit button, in a
// world of its own, so that the game's world is never stepped again and saves nothing more. The
// behaviour sits on the Quit button and notes the click.
class LoadErrorScreen : public engine::Behaviour, public engine::UiPointerHandler {
    ENGINE_CLASS(LoadErrorScreen);

public:
    // Builds the screen in `world`, which should be empty; returns its Quit button.
    static LoadErrorScreen& Build(engine::World& world, const std::string& message);

    bool quitClicked() const { return quitClicked_; }
    void OnPointerClick(const engine::UiPointerEvent&) override { quitClicked_ = true; }

private:
    bool quitClicked_ = false;
};
