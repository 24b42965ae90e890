// The hand pointer of the advert demos: a picture of a hand following the pointer.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"

namespace engine {
class World;
}

// The hand pointer of the advert demo scenes: a UI picture of a hand that follows the primary
// pointer over a canvas, so that a recording shows where the screen is touched.
//
// Contract: each Follow, while the hand is active in the scene, plays "Ani_CreativeHand_Touch"
// on its clip player when the pointer went down this frame, otherwise
// "Ani_CreativeHand_TouchFinish" when it went up, then puts the hand's pivot on the pointer.
// An inactive hand neither plays nor moves. A hand without a clip player only moves; one that is
// not a UI element of `canvas` only plays.
class CreativeHand {
public:
    static constexpr const char* kTouchClip = "Ani_CreativeHand_Touch";
    static constexpr const char* kTouchFinishClip = "Ani_CreativeHand_TouchFinish";

    static void Follow(engine::World& world, const engine::Ref<engine::Canvas>& canvas,
                       const engine::Ref<engine::GameObject>& hand);
    // Shows a hidden hand and hides a shown one.
    static void Toggle(const engine::Ref<engine::GameObject>& hand);
};
