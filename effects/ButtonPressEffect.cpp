// The squash a button gives when it is clicked.
#include "effects/ButtonPressEffect.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Runs each press as one routine of three scale phases. `isInEffect` links the methods: the
// routine sets it, and a new press or a disable reads it to decide whether `press_` has to be
// stopped.
ENGINE_REFLECT(ButtonPressEffect) {
    r.Field("speed", &ButtonPressEffect::speed)
        .Method("StartPressedEffect", &ButtonPressEffect::StartPressedEffect);
}

void ButtonPressEffect::StartPressedEffect() {
    if (isInEffect) {
        StopRoutine(press_);
        // The new routine takes its first start from the transform, so without this reset it would
        // begin from a half-squashed shape.
        transform().SetLocalScale(glm::vec3(1.0f));
    }
    press_ = StartRoutine(PressedEffect());
}

void ButtonPressEffect::OnDisable() {
    // Leaves the scale alone when the button is disabled without ever having been pressed, or
    // after a press that ran to its end.
    if (!isInEffect) return;
    StopRoutine(press_);
    transform().SetLocalScale(glm::vec3(1.0f));
}

engine::Routine ButtonPressEffect::PressedEffect() {
    isInEffect = true;
    for (const glm::vec3 target :
         {glm::vec3(0.9f, 1.2f, 0.9f), glm::vec3(1.1f, 0.9f, 1.1f), glm::vec3(1.0f)}) {
        ScalePhase phase(transform().localScale(), target);
        do {
            transform().SetLocalScale(phase.Step(world().time().deltaTime() * speed));
            co_await engine::EndOfFrame{};
        } while (phase.running());
    }
    isInEffect = false;
}
