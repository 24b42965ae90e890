// A 1080 x 1920 canvas and a pointer that UI tests drive frame by frame, logging the events.
#include "tests/engine/ui/UiScene.h"

namespace ui_test {

ENGINE_REFLECT(UiPointerLog) {}

engine::GameObject& UiScene::AddImage(const std::string& name, glm::vec2 offset, glm::vec2 size,
                                      engine::GameObject* parent) {
    engine::GameObject& object =
        world.CreateObject(name, &(parent ? *parent : canvasObject).transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    object.AddComponent<engine::Image>();
    return object;
}

UiPointerLog& UiScene::Listen(engine::GameObject& object) {
    auto& handler = object.AddComponent<UiPointerLog>();
    handler.log = &log;
    return handler;
}

void UiScene::Frame(std::vector<engine::InputEvent> events) {
    pointer.next = std::move(events);
    world.Step(world.time().fixedStep());
}

}  // namespace ui_test
