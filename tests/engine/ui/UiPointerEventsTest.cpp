// Tests of UI pointer events: presses, drags, the topmost element and scene-data bindings.
#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::InputEvent;
using Log = std::vector<std::string>;

// Feeds scripted input through UiScene::Frame, which hands the events to the pointer source and
// steps the world once, then compares the log that the UiPointerLog handlers wrote. Order within
// the log matters as much as content. The points suit the layouts below: the first is the canvas
// centre, where most of the elements lie, the second is 300 units above it, and the third is clear
// of them. Later tests replace the log with methods bound in scene data and check what happens
// when an element is hidden during a press.
const glm::vec2 kOverA{540, 960};
const glm::vec2 kOverB{540, 1260};
const glm::vec2 kOverNothing{100, 100};

struct Sequence {
    const char* name;
    // The outer list holds frames and the inner one the events delivered in that frame; an empty
    // inner list is a frame in which the pointer reports nothing.
    std::vector<std::vector<InputEvent>> frames;
    Log expected;
};

// A press belongs to the element it began on: that element gets the up wherever the pointer is
// released, and a click only if the pointer is over it again by then.
TEST(UiPointerEventsTest, PressReleaseAndDragSequencesOnTwoButtons) {
    // In the release over another button, the move already logs A:exit and B:enter. The release
    // then logs A:up alone, because B was never pressed and so gets neither up nor click.
    const std::vector<Sequence> cases = {
        {"tap",
         {{InputEvent::Press(kOverA)}, {InputEvent::Release(kOverA)}},
         {"A:enter", "A:down", "A:up", "A:click"}},
        {"tap within one frame",
         {{InputEvent::Press(kOverA), InputEvent::Release(kOverA)}},
         {"A:enter", "A:down", "A:up", "A:click"}},
        {"drag off, release outside",
         {{InputEvent::Press(kOverA)},
          {InputEvent::Move(kOverNothing)},
          {InputEvent::Release(kOverNothing)}},
         {"A:enter", "A:down", "A:exit", "A:up"}},
        {"drag off and back",
         {{InputEvent::Press(kOverA)},
          {InputEvent::Move(kOverNothing)},
          {InputEvent::Move(kOverA)},
          {InputEvent::Release(kOverA)}},
         {"A:enter", "A:down", "A:exit", "A:enter", "A:up", "A:click"}},
        {"release over another button",
         {{InputEvent::Press(kOverA)}, {InputEvent::Move(kOverB)}, {InputEvent::Release(kOverB)}},
         {"A:enter", "A:down", "A:exit", "B:enter", "A:up"}},
        {"hover only",
         {{InputEvent::Move(kOverA)}, {InputEvent::Move(kOverNothing)}},
         {"A:enter", "A:exit"}},
        {"press outside, release over a button",
         {{InputEvent::Press(kOverNothing)},
          {InputEvent::Move(kOverA)},
          {InputEvent::Release(kOverA)}},
         {"A:enter"}},
        {"still pointer between events",
         {{InputEvent::Press(kOverA)}, {}, {}, {}},
         {"A:enter", "A:down"}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each sequence keeps a press or hover left open, as in the last case,
        // from leaking into the next.
        ui_test::UiScene scene;
        scene.Listen(scene.AddImage("A", {0, 0}, {200, 100}));
        scene.Listen(scene.AddImage("B", {0, 300}, {200, 100}));
        for (const auto& frame : c.frames) scene.Frame(frame);
        EXPECT_EQ(scene.log, c.expected);
    }
}

TEST(UiPointerEventsTest, TheTopmostElementTakesThePress) {
    ui_test::UiScene scene;
    scene.Listen(scene.AddImage("Under", {0, 0}, {400, 400}));
    scene.Listen(scene.AddImage("Over", {0, 0}, {200, 200}));  // the later sibling
    engine::GameObject& otherCanvas = scene.world.CreateObject("PopupCanvas");
    auto& popup = otherCanvas.AddComponent<engine::Canvas>();
    // The scene's own canvas keeps its default order, which lies between the -1 here and the 1 set
    // later, so this popup starts behind it and ends in front.
    popup.sortOrder = -1;
    scene.Listen(scene.AddImage("Popup", {0, 0}, {100, 100}, &otherCanvas));

    auto names = [&] {
        std::vector<std::string> found;
        for (engine::Graphic* g : scene.events().RaycastAll(kOverA))
            found.push_back(g->gameObject().name());
        return found;
    };
    // RaycastAll lists the front element first. Within a canvas the later sibling is in front;
    // between canvases sortOrder decides, even against creation order.
    EXPECT_EQ(names(), (Log{"Over", "Under", "Popup"}));
    popup.sortOrder = 1;
    EXPECT_EQ(names(), (Log{"Popup", "Over", "Under"}));

    scene.Frame({InputEvent::Press(kOverA), InputEvent::Release(kOverA)});
    // The point hits three listening elements, but only the frontmost one gets the events.
    EXPECT_EQ(scene.log, (Log{"Popup:enter", "Popup:down", "Popup:up", "Popup:click"}));
}

TEST(UiPointerEventsTest, AnElementWithoutHandlerPassesItsEventsToTheNearestParentThatHandlesThem) {
    ui_test::UiScene scene;
    engine::GameObject& button = scene.AddImage("Button", {0, 0}, {400, 200});
    scene.Listen(button);
    scene.AddImage("Icon", {-100, 0}, {100, 100}, &button);
    auto& label =
        scene.world.CreateObject("Label", &button.transform()).AddComponent<engine::Text>();
    label.gameObject().AddComponent<engine::RectTransform>().sizeDelta = {400, 200};

    // The icon spans x 390 to 490, so 440 hits it and 640 does not. Hover and press are tracked by
    // the handling object, the button in both cases, so moving off the icon logs no exit and does
    // not cost the click.
    scene.Frame({InputEvent::Press({440, 960})});  // on the icon
    scene.Frame({InputEvent::Move({640, 960})});   // on the button itself: still the same button
    scene.Frame({InputEvent::Release({640, 960})});
    EXPECT_EQ(scene.log, (Log{"Button:enter", "Button:down", "Button:up", "Button:click"}));
}

// Reflected methods that bindings call.
class UiBindingRecorder : public engine::Behaviour {
    ENGINE_CLASS(UiBindingRecorder);

public:
    Log calls;
    void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
    void Say(const std::string& words) { calls.push_back("Say " + words); }
    // Throws so that the test can see whether one failing binding stops those listed after it.
    void Fail() { throw engine::Fault("bound call failed"); }
};
// Scene data finds the methods by these strings, so a renamed string breaks the "method" entries
// in the scene text below.
ENGINE_REFLECT(UiBindingRecorder) {
    r.Method("Add", &UiBindingRecorder::Add)
        .Method("Say", &UiBindingRecorder::Say)
        .Method("Fail", &UiBindingRecorder::Fail);
}

// A buy button as scene data authors it, its events bound to a shop's methods.
constexpr const char* kBuyButtonScene = R"({ "objects": [
  { "name": "Shop", "components": [ { "type": "UiBindingRecorder" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920] } ],
    "children": [
      { "name": "Buy", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100] },
          { "type": "Image", "sprite": "coin", "fillMethod": "Horizontal", "fillAmount": 0.5 },
          { "type": "UiEvents",
            "onPointerDown": [ { "target": "/Shop#UiBindingRecorder", "method": "Fail" },
                               { "target": "/Shop#UiBindingRecorder", "method": "Add", "arg": 3 } ],
            "onClick": [ { "target": "/Shop#UiBindingRecorder", "method": "Say", "arg": "bought" },
                         { "target": "/Shop#UiBindingRecorder", "method": "Add", "arg": 3 } ],
            "onPointerExit": [ { "target": "/Shop", "method": "Say", "arg": "left" } ] } ] } ] } ] })";

TEST(UiPointerEventsTest, BindingsAuthoredInSceneDataFireInListOrderWithTheirArguments) {
    ui_test::UiScene scene;
    const engine::SceneReadResult read =
        engine::ReadSceneText(ISLAND_FIXTURE_DIR, kBuyButtonScene, "buy.json");
    // Stops here when the text did not parse cleanly, since read.data is dereferenced next.
    ASSERT_TRUE(read.problems.empty()) << read.problems.front();
    engine::BuildScene(scene.world, *read.data);
    auto& recorder = *scene.world.Find("/Shop")->GetComponent<UiBindingRecorder>();

    scene.Frame({InputEvent::Press(kOverA)});
    scene.Frame({InputEvent::Release(kOverA)});
    scene.Frame({InputEvent::Move(kOverNothing)});

    // The press runs Fail, which leaves no entry, and then Add 3. The release adds the two click
    // bindings in list order, and moving away adds Say left, whose target names only the object
    // and not the component.
    EXPECT_EQ(recorder.calls, (Log{"Add 3", "Say bought", "Add 3", "Say left"}));
    ASSERT_EQ(scene.world.faults().size(), 1u);  // the failing call is logged; the next still runs
    // The fault is filed under the bound method's name, not under the pointer event that called
    // it.
    EXPECT_EQ(scene.world.faults()[0].hook, "Fail");
}

TEST(UiPointerEventsTest, AButtonHiddenWhileHeldGetsNoUpAndTheNextPressStartsClean) {
    ui_test::UiScene scene;
    engine::GameObject& a = scene.AddImage("A", {0, 0}, {200, 100});
    scene.Listen(a);
    scene.Listen(scene.AddImage("B", {0, 300}, {200, 100}));
    scene.Frame({InputEvent::Press(kOverA)});
    a.SetActive(false);
    // A is hidden while it holds the press, so this release has no receiver. It must still end the
    // press, or the next one on B would not log a full enter, down, up and click.
    scene.Frame({InputEvent::Release(kOverA)});
    scene.Frame({InputEvent::Press(kOverB), InputEvent::Release(kOverB)});
    EXPECT_EQ(scene.log, (Log{"A:enter", "A:down", "B:enter", "B:down", "B:up", "B:click"}));
}

// A close button that hides its menu on the press: the world behind must still see that press as
// taken by the UI, in that frame, and only in that frame.
TEST(UiPointerEventsTest, APressTheUiTookCountsAsOverTheUiForItsWholeFrame) {
    ui_test::UiScene scene;
    engine::GameObject& menu = scene.AddImage("Menu", {0, 0}, {200, 100});
    scene.Listen(menu);
    scene.Frame({InputEvent::Press(kOverA)});
    menu.SetActive(false);
    // This answer remembers the press taken in the last frame, whereas IsOverUi below tests the
    // elements as they are now.
    EXPECT_TRUE(scene.events().IsPointerOverUi());
    EXPECT_FALSE(scene.events().IsOverUi(kOverA)) << "nothing is drawn there any more";
    // A new frame drops that memory, and with the menu hidden nothing else is under the pointer.
    scene.Frame({InputEvent::Release(kOverA)});
    EXPECT_FALSE(scene.events().IsPointerOverUi());
}

}  // namespace
