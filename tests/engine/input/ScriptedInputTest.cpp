// Tests of scripted input: when steps fire, taps, presses in one frame and named targets.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

// Polls a ScriptedInput at times given by hand and checks the events it hands out, directly or
// through an Input that polls it in BeginFrame. A poll returns the steps that have come due, in
// time order, and a tap's release follows in the next poll. Named targets are looked up when their
// step fires, and a failed lookup leaves a message for TakeErrors. PrintTo lets GoogleTest show
// events readably; it stands outside the unnamed namespace because argument-dependent lookup
// searches engine, where InputEvent lives.
static void PrintTo(const InputEvent& event, std::ostream* out) {
    // Indexed by the value of kind, so the names must stay in the order of that enum and cover all
    // of it.
    static constexpr const char* kKinds[] = {"Press", "Release", "Move", "KeyPress"};
    *out << kKinds[static_cast<int>(event.kind)] << "(" << event.position.x << ", "
         << event.position.y << ", " << KeyName(event.key) << ")";
}

namespace {

using Events = std::vector<InputEvent>;

TEST(ScriptedInputTest, StepFiresOnceInTheFirstPollAtOrAfterItsTime) {
    ScriptedInput script(
        {ScriptedEvent::Press(1.0, {1.0f, 2.0f}), ScriptedEvent::KeyPress(1.01, Key::Space)});
    EXPECT_EQ(script.Poll(0.98), Events{});
    EXPECT_EQ(script.Poll(1.0), Events{InputEvent::Press({1.0f, 2.0f})}) << "due exactly now";
    EXPECT_EQ(script.Poll(1.0), Events{}) << "never twice";
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(script.Poll(1.02), Events{InputEvent::KeyPress(Key::Space)})
        << "due between frames: the next one";
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputTest, TapPressesNowAndReleasesNextFrameWhateverItsTime) {
    ScriptedInput script({ScriptedEvent::Tap(0.5, {540.0f, 960.0f})});
    Input input;
    input.BeginFrame(script, 0.5);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(540.0f, 960.0f));
    EXPECT_FALSE(script.Finished()) << "the release is still to come";

    // The time is the same as before, yet the release comes: it waits for the next poll, not for a
    // moment. So a tap is held for one frame, however long or short frames are.
    input.BeginFrame(script, 0.5);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(540.0f, 960.0f));
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputTest, StepsDueTogetherFireInTheOrderAddedAndReleaseActsWhereThePointerIs) {
    ScriptedInput script;
    // Added first but due last, so the script sorts by time; the two steps at 1.0 keep the order
    // they were added in. A scripted release has no position and takes that of the move before it,
    // (300, 200).
    script.Add(ScriptedEvent::Release(2.0));
    script.Add(ScriptedEvent::Press(1.0, {100.0f, 200.0f}));
    script.Add(ScriptedEvent::Move(1.0, {300.0f, 200.0f}));
    EXPECT_EQ(script.Poll(2.0),
              (Events{InputEvent::Press({100.0f, 200.0f}), InputEvent::Move({300.0f, 200.0f}),
                      InputEvent::Release({300.0f, 200.0f})}));
}

TEST(ScriptedInputTest, PressAndReleaseInOneFrameAreBothSeen) {
    // Both steps are due by 0.12 and reach Input in one frame. Only a tap puts its release off to
    // the next poll; a release written as its own step comes when it is due.
    ScriptedInput script({ScriptedEvent::Press(0.10, {5.0f, 5.0f}), ScriptedEvent::Release(0.11)});
    Input input;
    input.BeginFrame(script, 0.12);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(ScriptedInputTest, NamedTargetsResolveWhenTheStepFires) {
    ScriptedInput script({ScriptedEvent::TapTarget(1.0, "/Canvas/UpgradeButton")});
    glm::vec2 buttonOnScreen{0.0f};
    // The lambda refers to buttonOnScreen itself, so the value set below is the one a lookup at
    // firing time finds; a lookup made on installing would give (0, 0).
    script.SetTargetResolver([&](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "/Canvas/UpgradeButton") return buttonOnScreen;
        return std::nullopt;
    });
    buttonOnScreen = {70.0f, 80.0f};
    EXPECT_EQ(script.Poll(1.0), Events{InputEvent::Press({70.0f, 80.0f})});
    EXPECT_EQ(script.Poll(1.1), Events{InputEvent::Release({70.0f, 80.0f})});
    EXPECT_TRUE(script.TakeErrors().empty());
}

TEST(ScriptedInputTest, UnresolvedTargetIsSkippedWithAnErrorNamingTheStep) {
    struct Case {
        const char* name;
        TargetResolver resolver;
        const char* expectedError;
    };
    const Case cases[] = {
        {"no resolver", nullptr,
         "demo.txt:4: cannot find target '/Nope': no target resolver installed"},
        {"not found", [](std::string_view) { return std::optional<glm::vec2>{}; },
         "demo.txt:4: cannot find target '/Nope': nothing by that name on screen"},
        {"resolver throws",
         [](std::string_view) -> std::optional<glm::vec2> {
             // Poll catches what a resolver throws and ends the error message with its text, so a
             // failing lookup does not end the run.
             throw std::runtime_error("camera not ready");
         },
         "demo.txt:4: cannot find target '/Nope': camera not ready"},
    };
    for (const Case& c : cases) {
        ScriptedEvent tap = ScriptedEvent::TapTarget(1.0, "/Nope");
        // Set by hand to the form the script parser gives, as the error message starts with it.
        tap.origin = "demo.txt:4";
        // The key step is due at the same time as the tap, to show that a failed step does not
        // hold up the one after it.
        ScriptedInput script({tap, ScriptedEvent::KeyPress(1.0, Key::A)});
        script.SetTargetResolver(c.resolver);
        EXPECT_EQ(script.Poll(1.0), Events{InputEvent::KeyPress(Key::A)})
            << c.name << ": the script goes on";
        EXPECT_EQ(script.Poll(1.1), Events{})
            << c.name << ": no release for a tap that never pressed";
        EXPECT_EQ(script.TakeErrors(), std::vector<std::string>{c.expectedError}) << c.name;
        // TakeErrors empties the list, so an error is handed out once.
        EXPECT_TRUE(script.TakeErrors().empty()) << c.name;
    }
}

}  // namespace
}  // namespace engine
