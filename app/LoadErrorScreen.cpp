// The window's screen after a level failed to load: the loader's message and a Quit button.
#include "app/LoadErrorScreen.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"

// Builds a small tree of UI objects under one canvas: a backdrop, a title, the given message and a
// Quit button. Element makes each child with its rectangle, and Label puts text on an object that
// has one. Build returns the behaviour on the button, whose click handler sets the flag that
// quitClicked reads. The class registers no fields for scene files.
ENGINE_REFLECT(LoadErrorScreen) {}

namespace {

engine::RectTransform& Element(engine::World& world, const std::string& name,
                               engine::GameObject& parent, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = world.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

void Label(engine::GameObject& object, const std::string& text, float size) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
}

}  // namespace

LoadErrorScreen& LoadErrorScreen::Build(engine::World& world, const std::string& message) {
    engine::GameObject& root = world.CreateObject("LoadError");
    root.AddComponent<engine::Canvas>();
    // The zero size goes with the anchors set next: with anchors at opposite corners, the backdrop
    // stretches over its whole parent whatever the window's size.
    engine::RectTransform& backdrop = Element(world, "Backdrop", root, {0, 0}, {0, 0});
    backdrop.anchorMin = {0, 0};
    backdrop.anchorMax = {1, 1};
    backdrop.gameObject().AddComponent<engine::Image>().colour = {0.16f, 0.18f, 0.24f, 1.0f};
    Label(Element(world, "Title", root, {0, 560}, {960, 120}).gameObject(),
          "This level could not be loaded", 56);
    Label(Element(world, "Message", root, {0, 80}, {960, 760}).gameObject(), message, 32);
    engine::RectTransform& button = Element(world, "Quit", root, {0, -560}, {420, 150});
    button.gameObject().AddComponent<engine::Image>().colour = {0.85f, 0.33f, 0.27f, 1.0f};
    // The caption is a child with the button's own size, so its text is centred on the same spot
    // while the button object keeps the Image.
    Label(Element(world, "Label", button.gameObject(), {0, 0}, {420, 150}).gameObject(), "Quit",
          56);
    // The world owns the returned behaviour, so the reference is good only while that world and
    // its button exist.
    return button.gameObject().AddComponent<LoadErrorScreen>();
}
