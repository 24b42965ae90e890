// Grows a UI element from nothing to its size each time it is shown.
#include "effects/UIAppearScript.h"

#include "effects/TweenPhase.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

ENGINE_REFLECT(UIAppearScript) { (void)r; }

void UIAppearScript::OnEnable() {
    transform().SetLocalScale(glm::vec3(0.0f));
    StartRoutine(AppearCoro());
}

void UIAppearScript::OnDisable() {
    StopAllRoutines();
    transform().SetLocalScale(glm::vec3(0.0f));
}

engine::Routine UIAppearScript::AppearCoro() {
    ScalePhase phase =
        ScalePhase::OverDuration(transform().localScale(), glm::vec3(1.0f), kDuration);
    do {
        transform().SetLocalScale(phase.Step(world().time().deltaTime()));
        co_await engine::NextFrame{};
    } while (phase.running());
}
