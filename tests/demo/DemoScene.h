// One advert demo scene started as the player starts it, with keys pressed from the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"
#include "tests/support/TestWorld.h"

// One advert demo scene started as the player starts it, with keys pressed from the test.
class DemoScene {
public:
    explicit DemoScene(std::string_view scene,
                       const std::function<void(engine::World&)>& beforeLaunch = {})
        : world(testing_support::TestSettings(ISLAND_ASSET_DIR)) {
        world.log().SetEchoToStderr(false);
        if (beforeLaunch) beforeLaunch(world);
        launched = testing_support::LaunchInto(world, scene);
        world.SetInputSource(&input);
    }

    // Presses `key` in the next frame and steps that frame (of `seconds`, the fixed step unless
    // given).
    void Press(engine::Key key, double seconds = 0) {
        input.Add(engine::ScriptedEvent::KeyPress(Now(), key));
        Frame(seconds);
    }
    // The primary pointer goes down at, moves to, or comes up at `at` in the next frame, which is
    // stepped.
    void PointerDown(glm::vec2 at) { Pointer(engine::ScriptedEvent::Press(Now(), at)); }
    void PointerMove(glm::vec2 to) { Pointer(engine::ScriptedEvent::Move(Now(), to)); }
    void PointerUp() { Pointer(engine::ScriptedEvent::Release(Now())); }
    void Frame(double seconds = 0) { world.Step(seconds > 0 ? seconds : world.time().fixedStep()); }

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

private:
    double Now() { return world.time().realtimeSinceStartup(); }
    void Pointer(engine::ScriptedEvent event) {
        input.Add(std::move(event));
        Frame();
    }
};

// Frame lengths as a window gives them, uneven; each a binary fraction, so that sums of them are
// exact and a motion's last frame can be told to the frame.
inline constexpr double kUnevenFrames[] = {0.015625, 0.25, 0.03125, 0.125, 0.0625, 0.1875};

// Presses `key` in a frame of the first uneven length, then steps uneven frames, calling
// `afterFrame(counted)` after each frame including the press frame (number 0), until it returns
// false or `maxFrames` have passed; returns the number of that last frame. `counted` is the time
// of the frames before this one since the press: the elapsed time a routine started by the key
// steps with in this frame when it counts each frame's time before waiting for the next.
template <class F>
int PressThroughUnevenFrames(DemoScene& demo, engine::Key key, F afterFrame, int maxFrames = 500) {
    float counted = 0;
    for (int frame = 0; frame < maxFrames; ++frame) {
        const double length = kUnevenFrames[frame % std::size(kUnevenFrames)];
        if (frame == 0) demo.Press(key, length);
        else demo.Frame(length);
        if (!afterFrame(counted)) return frame;
        counted += static_cast<float>(length);
    }
    return maxFrames;
}

// The hand pointer of a demo scene (at `handPath`) follows the primary pointer and plays its touch
// clip as the pointer goes down and its finish clip as it comes up. With a `toggle` key, a press
// hides it, and while hidden it neither plays nor moves; without one, no key hides it.
inline void ExpectHandFollowsThePointer(DemoScene& demo, std::string_view handPath,
                                        std::optional<engine::Key> toggle) {
    engine::GameObject* hand = demo.world.Find(handPath);
    ASSERT_TRUE(hand);
    auto& clips = *hand->GetComponent<engine::ClipPlayer>();
    auto& rect = *hand->GetComponent<engine::RectTransform>();
    const auto expectAt = [&](glm::vec2 at) {
        EXPECT_NEAR(rect.screenPosition().x, at.x, 1e-3f);
        EXPECT_NEAR(rect.screenPosition().y, at.y, 1e-3f);
    };
    demo.Frame();
    ASSERT_TRUE(hand->activeInHierarchy());

    demo.PointerDown({300, 1300});
    EXPECT_TRUE(clips.IsPlaying("Ani_CreativeHand_Touch"));
    expectAt({300, 1300});
    demo.PointerMove({620, 1450});
    EXPECT_EQ(clips.lastPlayed(), "Ani_CreativeHand_Touch");
    expectAt({620, 1450});
    demo.PointerUp();
    EXPECT_TRUE(clips.IsPlaying("Ani_CreativeHand_TouchFinish"));
    expectAt({620, 1450});
    demo.world.Advance(0.5);

    if (!toggle) {
        demo.Press(engine::Key::A);
        demo.Press(engine::Key::Q);
        EXPECT_TRUE(hand->activeInHierarchy()) << "no key hides this hand";
        demo.PointerDown({800, 1200});
        EXPECT_TRUE(clips.IsPlaying("Ani_CreativeHand_Touch"));
        expectAt({800, 1200});
        demo.PointerUp();
        return;
    }
    demo.Press(*toggle);
    EXPECT_FALSE(hand->activeSelf());
    demo.PointerDown({800, 1200});
    demo.PointerUp();
    EXPECT_FALSE(clips.IsPlaying());
    EXPECT_EQ(clips.lastPlayed(), "Ani_CreativeHand_TouchFinish");
    expectAt({620, 1450});

    demo.Press(*toggle);
    EXPECT_TRUE(hand->activeInHierarchy());
    demo.PointerDown({800, 1200});
    EXPECT_TRUE(clips.IsPlaying("Ani_CreativeHand_Touch"));
    expectAt({800, 1200});
    demo.PointerUp();
}
