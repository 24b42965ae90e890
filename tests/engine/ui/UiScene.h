// A 1080 x 1920 canvas and a pointer that UI tests drive frame by frame, logging the events.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiPointerHandler.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

// Pointer events for the next frame only.
class PointerFeed : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    std::vector<engine::InputEvent> Poll(double) override { return std::exchange(next, {}); }
};

// Writes each pointer event it gets to a shared log as "<object>:<event>".
class UiPointerLog : public engine::Behaviour, public engine::UiPointerHandler {
    ENGINE_CLASS(UiPointerLog);

public:
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const engine::UiPointerEvent&) override { Note("enter"); }
    void OnPointerExit(const engine::UiPointerEvent&) override { Note("exit"); }
    void OnPointerDown(const engine::UiPointerEvent&) override { Note("down"); }
    void OnPointerUp(const engine::UiPointerEvent&) override { Note("up"); }
    void OnPointerClick(const engine::UiPointerEvent&) override { Note("click"); }

private:
    void Note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
};

// A world with one 1080 x 1920 canvas on a screen of the same size (one canvas unit per pixel,
// canvas centre at 540, 960) and a pointer that tests drive frame by frame.
struct UiScene {
    engine::World world{testing_support::TestSettings()};
    PointerFeed pointer;
    engine::GameObject& canvasObject = world.CreateObject("Canvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    std::vector<std::string> log;

    UiScene() { world.SetInputSource(&pointer); }
    engine::UiEventSystem& events() { return world.Service<engine::UiEventSystem>(); }

    // A centred image of `size` at `offset` from its parent's centre.
    engine::GameObject& AddImage(const std::string& name, glm::vec2 offset, glm::vec2 size,
                                 engine::GameObject* parent = nullptr);
    // Adds a handler that writes to `log`.
    UiPointerLog& Listen(engine::GameObject& object);
    void Frame(std::vector<engine::InputEvent> events);
};

}  // namespace ui_test
