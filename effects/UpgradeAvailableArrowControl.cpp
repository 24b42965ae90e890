// The arrow over an affordable purchase: it pops in from nothing, then idles.
#include "effects/UpgradeAvailableArrowControl.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Grows the arrow in a routine and starts the idle clip only once that is done, so the clip does
// not play during the growth.
ENGINE_REFLECT(UpgradeAvailableArrowControl) {
    r.Field("idleAni", &UpgradeAvailableArrowControl::idleAni);
}

void UpgradeAvailableArrowControl::OnEnable() {
    // AppearCoro reads its start from the transform, so the zero scale has to be set before it
    // runs.
    transform().SetLocalScale(glm::vec3(0.0f));
    StartRoutine(AppearCoro());
}

void UpgradeAvailableArrowControl::OnDisable() {
    if (idleAni) idleAni->Stop();
    StopAllRoutines();
}

engine::Routine UpgradeAvailableArrowControl::AppearCoro() {
    ScalePhase phase =
        ScalePhase::OverDuration(transform().localScale(), glm::vec3(1.0f), kDuration);
    do {
        transform().SetLocalScale(phase.Step(world().time().deltaTime()));
        co_await engine::NextFrame{};
    } while (phase.running());
    // With frames of 0.04 seconds the third step, at 0.12, shows full size; the clip starts on the
    // resume after it.
    if (idleAni) idleAni->Play();
}
