// The hand pointer of the advert demos: a picture of a hand following the pointer.
#include "demo/CreativeHand.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

void CreativeHand::Follow(engine::World& world, const engine::Ref<engine::Canvas>& canvas,
                          const engine::Ref<engine::GameObject>& hand) {
    if (!hand || !hand->activeInHierarchy()) return;
    const engine::Input& input = world.input();
    if (auto* clips = hand->GetComponent<engine::ClipPlayer>()) {
        if (input.PointerDown()) clips->Play(kTouchClip);
        else if (input.PointerUp()) clips->Play(kTouchFinishClip);
    }
    auto* rect = hand->GetComponent<engine::RectTransform>();
    // Canvas-local and screen positions differ only by the canvas's scale, which SetScreenPosition
    // applies; a hand on another canvas (or none) would land in the wrong place, so it stays put.
    if (!rect || (canvas && rect->canvas() != canvas.get())) return;
    rect->SetScreenPosition(input.PointerPosition());
}

void CreativeHand::Toggle(const engine::Ref<engine::GameObject>& hand) {
    if (hand) hand->SetActive(!hand->activeSelf());
}
