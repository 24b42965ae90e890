// An endless gentle pulse of an object's scale around the scale it was shown at.
#include "effects/BiggerAndSmaller.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Derives a large and a small scale from the one found on enable, then swings between them in one
// endless routine. Restoring the scale on disable matters for the next enable too: a scale left
// mid-swing would be captured as the new centre, and the object would drift in size.
ENGINE_REFLECT(BiggerAndSmaller) {
    r.Field("effectSpeed", &BiggerAndSmaller::effectSpeed)
        .Field("targetScale", &BiggerAndSmaller::targetScale);
}

void BiggerAndSmaller::OnEnable() {
    orignalScale = transform().localScale();
    bigScale = orignalScale * targetScale;
    // Equals 2 - `targetScale`, so both extremes lie equally far from the original: 1.05 gives
    // 1.05 and 0.95.
    smallScale = orignalScale * (1.0f - (targetScale - 1.0f));
    transform().SetLocalScale(smallScale);
    StartRoutine(ScaleEffect(effectSpeed, engine::Ref<engine::GameObject>(gameObject())));
}

void BiggerAndSmaller::OnDisable() {
    StopAllRoutines();
    transform().SetLocalScale(orignalScale);
}

engine::Routine BiggerAndSmaller::ScaleEffect(float rate, engine::Ref<engine::GameObject> target) {
    for (bool growing = true;; growing = !growing) {
        ScalePhase phase(target->transform().localScale(), growing ? bigScale : smallScale);
        do {
            target->transform().SetLocalScale(phase.Step(world().time().deltaTime() * rate));
            co_await engine::EndOfFrame{};
        } while (phase.running());
    }
}
