// A small overshoot pop of a UI element each time it is shown, on real time.
#include "effects/UIPopUpEffect.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

// Hands the scale found on enable to one routine, which swings it past that size and back. The
// scale travels as a parameter, so both phases are measured from the same base while the transform
// changes.
ENGINE_REFLECT(UIPopUpEffect) {
    r.Field("withDelay", &UIPopUpEffect::withDelay)
        .Field("delayTime", &UIPopUpEffect::delayTime)
        .Field("effectSpeed", &UIPopUpEffect::effectSpeed);
}

void UIPopUpEffect::OnEnable() { StartRoutine(AppearEffect(transform().localScale())); }

engine::Routine UIPopUpEffect::AppearEffect(glm::vec3 base) {
    if (withDelay) co_await engine::RealSeconds{delayTime};
    // Set after the delay, so the element waits at its full base size. A base of 2 then jumps to
    // 1.9, grows to 2.1 and returns to 2.
    glm::vec3 from = 0.95f * base;
    for (const glm::vec3 target : {1.05f * base, base}) {
        ScalePhase phase(from, target);
        do {
            transform().SetLocalScale(phase.Step(world().time().unscaledDeltaTime() * effectSpeed));
            co_await engine::EndOfFrame{};
        } while (phase.running());
        // The second phase picks up where the first ended, which avoids a jump.
        from = transform().localScale();
    }
    transform().SetLocalScale(base);
}
