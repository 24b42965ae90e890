// Tests of the window's input: mouse and first finger as pointer, moves collapsed, keys by place.
#include <gtest/gtest.h>

#include <vector>

#include <SDL2/SDL.h>

#include "engine/sdl/SdlInput.h"

namespace {

using engine::InputEvent;
using engine::Key;

// SDL_Event is a union, so the type decides which member is filled: motion for moves, button for
// presses and releases. The button argument has no effect on a move. Positions are window units
// from the top-left, as SDL reports them. A which of SDL_TOUCH_MOUSEID marks a mouse event that
// SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Unlike the mouse, fingers report fractions of the window, from 0 to 1 and from the top-left, so
// (0.5, 0.25) is the middle of the width and a quarter of the way down.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode, the key's physical place, is filled in. The layout-dependent key symbol stays
// zero, so input that read the symbol instead would fail the key test.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    engine::sdl::SdlInput input;
    // A window of 540 x 960 units drawn at twice the density.
    void SetUp() override { input.SetWindowSize({540, 960}, {1080, 1920}); }

    // Handles every event before one Poll, so the whole list counts as having arrived between two
    // polls. What that poll holds back stays in input for a later Poll in the same test.
    std::vector<InputEvent> Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) input.Handle(e);
        return input.Poll(0);
    }
};

TEST_F(SdlInputTest, TheLeftButtonIsThePointerInDrawablePixelsFromTheBottomLeft) {
    const std::vector<InputEvent> events = Feed({
        Mouse(SDL_MOUSEMOTION, 10, 20),
        Mouse(SDL_MOUSEBUTTONDOWN, 0, 0),
        Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
        Mouse(SDL_MOUSEBUTTONUP, 540, 960),
    });
    // Positions are doubled for the density and y is turned over: x = 2 * 10 = 20 and y = 1920 - 2
    // * 20 = 1880. The window's top-left (0, 0) becomes (0, 1920) and its bottom-right becomes
    // (1080, 0). The right button's press leaves no event.
    EXPECT_EQ(events,
              (std::vector<InputEvent>{InputEvent::Move({20, 1880}), InputEvent::Press({0, 1920}),
                                       InputEvent::Release({1080, 0})}));
    EXPECT_TRUE(input.Poll(0).empty()) << "an event is returned once";
}

TEST_F(SdlInputTest, MovesBetweenPollsCollapseAndASecondPressWaitsForTheNextPoll) {
    const std::vector<InputEvent> first = Feed({
        Mouse(SDL_MOUSEMOTION, 1, 1),
        Mouse(SDL_MOUSEMOTION, 2, 2),
        Mouse(SDL_MOUSEBUTTONDOWN, 3, 3),
        Mouse(SDL_MOUSEBUTTONUP, 3, 3),
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 100),
        Mouse(SDL_MOUSEBUTTONUP, 100, 100),
    });
    // Of the two moves only the last survives, (2, 2) as (4, 1916). The first click comes whole,
    // press and release in one poll.
    EXPECT_EQ(first,
              (std::vector<InputEvent>{InputEvent::Move({4, 1916}), InputEvent::Press({6, 1914}),
                                       InputEvent::Release({6, 1914})}));
    // The second click was held back with its release, so the pair stays in order: (100, 100)
    // becomes (200, 1920 - 200).
    EXPECT_EQ(input.Poll(0), (std::vector<InputEvent>{InputEvent::Press({200, 1720}),
                                                      InputEvent::Release({200, 1720})}));
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndOtherFingersAndMadeUpMiceAreIgnored) {
    // Finger 7 lands first and owns the pointer until it lifts. The touch-made mouse press lies on
    // the same spot, 270 of 540 and 240 of 960, and would count as a second press if it were let
    // through. The ordinary mouse move is dropped too while the finger is down, and lifting finger
    // 8 does not release the pointer.
    const std::vector<InputEvent> events = Feed({
        Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
        Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
        Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f),
        Mouse(SDL_MOUSEMOTION, 30, 30),
        Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        Finger(SDL_FINGERUP, 8, 0.2f, 0.2f),
        Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
    });
    // Fractions scale by the drawable size: 0.5 * 1080 = 540 and 1920 - 0.25 * 1920 = 1440.
    EXPECT_EQ(events,
              (std::vector<InputEvent>{InputEvent::Press({540, 1440}), InputEvent::Move({540, 960}),
                                       InputEvent::Release({540, 960})}));
}

TEST_F(SdlInputTest, KeysArePressesByPlaceWithoutRepeats) {
    const std::vector<InputEvent> events = Feed({
        KeyDown(SDL_SCANCODE_A),
        KeyDown(SDL_SCANCODE_A, true),
        KeyDown(SDL_SCANCODE_0),
        KeyDown(SDL_SCANCODE_1),
        KeyDown(SDL_SCANCODE_F12),
        KeyDown(SDL_SCANCODE_KP_0),
        KeyDown(SDL_SCANCODE_KP_9),
        KeyDown(SDL_SCANCODE_GRAVE),
        KeyDown(SDL_SCANCODE_SPACE),
        KeyDown(SDL_SCANCODE_APPLICATION),
    });
    // Ten key events give eight presses, in the order they came: the repeated A is dropped, and
    // the application key has no event at all.
    std::vector<InputEvent> expected;
    for (Key key : {Key::A, Key::Alpha0, Key::Alpha1, Key::F12, Key::Keypad0, Key::Keypad9,
                    Key::BackQuote, Key::Space})
        expected.push_back(InputEvent::KeyPress(key));
    EXPECT_EQ(events, expected);
}

}  // namespace
