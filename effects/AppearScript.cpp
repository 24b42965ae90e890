// The squash-and-stretch appearance of a world object, such as a station table, when shown.
#include "effects/AppearScript.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Plays a chain of three linear scale phases on the object's own transform. The scale captured at
// creation is the resting point; enabling picks one of two sequences, and both run through
// ScaleThrough with different targets.
ENGINE_REFLECT(AppearScript) {
    r.Field("withScaleControl", &AppearScript::withScaleControl)
        .Field("target_Scale", &AppearScript::target_Scale)
        .Field("speed", &AppearScript::speed)
        .Method("Appear", &AppearScript::Appear)
        .Method("TargetAppearEffect", &AppearScript::TargetAppearEffect);
}

void AppearScript::OnCreate() { orignalScale = transform().localScale(); }

void AppearScript::OnEnable() {
    if (withScaleControl) {
        TargetAppearEffect();
        return;
    }
    transform().SetLocalScale({1.0f, 0.1f, 1.0f});
    Appear();
}

void AppearScript::Appear() { StartRoutine(AppearEffect()); }

void AppearScript::TargetAppearEffect() { StartRoutine(TargetAppearEffectCoro()); }

engine::Routine AppearScript::AppearEffect() {
    return ScaleThrough(false, {0.9f, 1.2f, 0.9f}, {1.1f, 0.9f, 1.1f}, orignalScale);
}

engine::Routine AppearScript::TargetAppearEffectCoro() {
    // Passing `target_Scale` twice gives a middle phase that starts and ends at the same scale. At
    // a speed of 6 this holds it for about a sixth of a second.
    return ScaleThrough(true, target_Scale, target_Scale, orignalScale);
}

engine::Routine AppearScript::ScaleThrough(bool flattenFirst, glm::vec3 first, glm::vec3 second,
                                           glm::vec3 third) {
    // This has to happen before the first phase is built, since the phase reads its start from the
    // transform. An original scale of (2, 2, 2) starts at (2, 0.2, 2).
    if (flattenFirst)
        transform().SetLocalScale({orignalScale.x, 0.1f * orignalScale.y, orignalScale.z});
    for (const glm::vec3 target : {first, second, third}) {
        ScalePhase phase(transform().localScale(), target);
        do {
            // At speed 6 and 0.05 seconds a frame the parameter goes 0.3, 0.6, 0.9, 1.2; the
            // fourth step is clamped to the target and ends the phase.
            transform().SetLocalScale(phase.Step(world().time().deltaTime() * speed));
            co_await engine::EndOfFrame{};
        } while (phase.running());
    }
}
