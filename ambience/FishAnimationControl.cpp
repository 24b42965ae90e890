// A fish or a school that swims by cross-fading among numbered clips.
#include "ambience/FishAnimationControl.h"

#include "engine/object/GameObject.h"
#include "engine/world/World.h"

// An endless routine draws a clip and a waiting time, cross-fades and sleeps, then draws again.
// Starts go through StartSwimming, which turns the clip player on and replaces the routine held in
// moveCoro. Switching off at run time disables the player and stops the routine.
ENGINE_REFLECT(FishAnimationControl) {
    r.Field("_animation", &FishAnimationControl::_animation)
        .Field("aniName", &FishAnimationControl::aniName)
        .Field("maxNum", &FishAnimationControl::maxNum)
        .Field("isActive", &FishAnimationControl::isActive)
        .Method("CreativeStartSwimming", &FishAnimationControl::CreativeStartSwimming);
}

void FishAnimationControl::OnFirstFrame() {
    if (isActive) StartSwimming();
}

void FishAnimationControl::SetFarmActive(bool _isActive, bool isStartUp) {
    isActive = _isActive;
    if (!gameObject().activeInHierarchy() || isStartUp) return;
    if (isActive) {
        StartSwimming();
        return;
    }
    SetAnimationEnabled(false);
    StopAllRoutines();
}

void FishAnimationControl::CreativeStartSwimming() { StartSwimming(); }

void FishAnimationControl::StartSwimming() {
    SetAnimationEnabled(true);
    if (moveCoro) StopRoutine(moveCoro);
    // Cleared before the activity check, so that an inactive fish does not keep a handle to a
    // routine that was stopped.
    moveCoro = {};
    // An inactive fish cannot swim; its first frame or the next switch starts it.
    if (isActiveAndEnabled()) moveCoro = StartRoutine(FishContol());
}

engine::Routine FishAnimationControl::FishContol() {
    for (;;) {
        const int wait = world().random().Range(kMinSwimSeconds, kMaxSwimSeconds);
        // With maxNum 4 the draw is 1, 2 or 3 and the test below passes; the test matters for
        // maxNum of 1 or less, where the range holds no clip. The same number may come up twice
        // running.
        const int clip = world().random().Range(1, maxNum);
        if (clip < maxNum)
            if (engine::ClipPlayer* player = _animation.get())
                player->CrossFade(aniName + std::to_string(clip));
        co_await engine::Seconds{static_cast<double>(wait)};
    }
}

void FishAnimationControl::SetAnimationEnabled(bool enabled) {
    if (engine::ClipPlayer* player = _animation.get()) player->SetEnabled(enabled);
}
