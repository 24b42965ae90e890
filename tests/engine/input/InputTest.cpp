// Tests of a frame's input: pointer flags in event order, positions and keys pressed this frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Plays events into an Input one frame at a time and checks what it reports after each BeginFrame.
// PointerDown, PointerUp and KeyDown tell of the frame just begun, while the held state and the
// pointer's position carry over to later frames, so the order of the frames matters. A Frame pairs
// the events of one frame with the three flags expected after them.
struct Frame {
    std::vector<InputEvent> events;
    bool down;
    bool held;
    bool up;
};

// The frames of a case build on each other: an empty frame can expect held to be true because an
// earlier one pressed.
struct FlagCase {
    const char* name;
    std::vector<Frame> frames;
};

TEST(InputTest, PointerFlagsFollowTheFrameEventsInOrder) {
    const glm::vec2 p{10.0f, 20.0f};
    const InputEvent press = InputEvent::Press(p);
    const InputEvent release = InputEvent::Release(p);
    // Down and up record changes of state, so a release with nothing held, or a press while
    // already held, sets neither. Both can be true in one frame, and then the last event decides
    // held: press then release ends with false, release then press with true.
    const FlagCase cases[] = {
        {"press, hold, release",
         {{{press}, true, true, false},
          {{}, false, true, false},
          {{release}, false, false, true},
          {{}, false, false, false}}},
        {"press and release in one frame",
         {{{press, release}, true, false, true}, {{}, false, false, false}}},
        {"release and press again in one frame",
         {{{press}, true, true, false},
          {{release, press}, true, true, true},
          {{}, false, true, false}}},
        {"a stray release and a second press change no flag",
         {{{release}, false, false, false},
          {{press}, true, true, false},
          {{press}, false, true, false}}},
        {"moves alone change no flag", {{{InputEvent::Move(p)}, false, false, false}}},
    };
    for (const FlagCase& c : cases) {
        // Each case starts from a new Input, as some end with the pointer still held.
        Input input;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& frame = c.frames[i];
            input.BeginFrame(frame.events);
            EXPECT_EQ(input.PointerDown(), frame.down) << c.name << ", frame " << i;
            EXPECT_EQ(input.PointerHeld(), frame.held) << c.name << ", frame " << i;
            EXPECT_EQ(input.PointerUp(), frame.up) << c.name << ", frame " << i;
        }
    }
}

TEST(InputTest, PositionFollowsThePointerAndPressPositionStaysWhereItWentDown) {
    Input input;
    const std::vector<InputEvent> frame1 = {InputEvent::Press({10.0f, 20.0f}),
                                            InputEvent::Move({30.0f, 40.0f})};
    input.BeginFrame(frame1);
    // Position takes the last event of the frame, the move to (30, 40), while the press position
    // keeps the (10, 20) of the press before it.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(input.PointerPressPosition(), glm::vec2(10.0f, 20.0f));

    const std::vector<InputEvent> frame2 = {InputEvent::Release({50.0f, 60.0f})};
    input.BeginFrame(frame2);
    // A release carries a position of its own and moves the pointer there.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 60.0f));
    input.BeginFrame({});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 60.0f))
        << "the pointer stays where it was last seen";
}

TEST(InputTest, KeysAreDownOnlyInTheFrameTheyWerePressed) {
    Input input;
    const std::vector<InputEvent> frame1 = {InputEvent::KeyPress(Key::Alpha1),
                                            InputEvent::KeyPress(Key::F5)};
    input.BeginFrame(frame1);
    EXPECT_TRUE(input.KeyDown(Key::Alpha1));
    EXPECT_TRUE(input.KeyDown(Key::F5));
    EXPECT_FALSE(input.KeyDown(Key::Alpha2));
    EXPECT_FALSE(input.KeyDown(Key::Print));
    // Keys have no release event here; beginning the next frame is what clears them.
    input.BeginFrame({});
    EXPECT_FALSE(input.KeyDown(Key::Alpha1));
    EXPECT_FALSE(input.KeyDown(Key::F5));
}

}  // namespace
}  // namespace engine
