// The small world-space ring that fills while an order is taken or a unit is made.
#include "production/ProgressCircle.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "island/CustomerPoint.h"
#include "production/GetProductPoint.h"

// Animates a ring and tells its owner when the fill is done. StartCounting resets and shows the
// ring, then starts a routine that scales it up, moves `currentPercent` a step per frame and ends
// in Filled. SetCircle carries each new percent to the sprite through the ring's own list of
// material values.
ENGINE_REFLECT(ProgressCircle) {
    r.Field("doneCircle", &ProgressCircle::doneCircle)
        .Field("startPercent", &ProgressCircle::startPercent)
        .Field("endPercent", &ProgressCircle::endPercent)
        .Method("StartCounting", &ProgressCircle::StartCounting)
        .Method("StartOver", &ProgressCircle::StartOver);
}

void ProgressCircle::OnCreate() {
    // Starts from the sprite's own values, so SetCircle reapplies those along with the arc.
    if (doneCircle) materialPropertyBlock = doneCircle->materialFloats;
}

void ProgressCircle::StartOver() {
    gameObject().SetActive(true);
    currentPercent = startPercent;
    SetCircle();
}

void ProgressCircle::SetCircle() {
    auto arc = std::find_if(materialPropertyBlock.begin(), materialPropertyBlock.end(),
                            [](const engine::MaterialFloat& f) { return f.name == kArcProperty; });
    // Adds the arc entry the first time if the sprite did not list it; later calls reuse that
    // entry.
    if (arc == materialPropertyBlock.end())
        arc = materialPropertyBlock.insert(arc, {kArcProperty, 0});
    arc->value = currentPercent;
    if (!doneCircle) return;
    for (const engine::MaterialFloat& value : materialPropertyBlock)
        doneCircle->SetFloat(value.name, value.value);
}

void ProgressCircle::StartCounting() {
    // Stopped first, or two routines would move the same arc and each report a finished unit or
    // order.
    StopRoutine(filling_);
    // Shows the ring before the routine starts, since hiding the object is what ends its routines.
    StartOver();
    filling_ = StartRoutine(FillCircleCoro());
}

engine::Routine ProgressCircle::FillCircleCoro() {
    transform().SetLocalScale(glm::vec3(0.0f));
    float popUp = 0;
    // Scale follows elapsed time and is clamped: with 0.03 s frames the sum runs 0.03, 0.06, 0.09,
    // 0.12, and the last step gives exactly 1.
    while (popUp <= kPopUpSeconds) {
        popUp += world().time().deltaTime();
        transform().SetLocalScale(glm::vec3(std::clamp(popUp / kPopUpSeconds, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    }

    const float duration = fillingDuration;
    const float from = startPercent;
    const float to = endPercent;
    float elapsed = 0;
    // With `<=` the body runs at least once even for a duration of 0, so the arc reaches its end
    // value before Filled.
    while (elapsed <= duration) {
        elapsed += world().time().deltaTime();
        // A zero-length fill is complete as soon as it starts.
        const float done = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // From 360 to 0 over 2 s, 0.5 s in gives a share of 0.25 and a percent of 270. The formula
        // works for rising or falling ranges.
        currentPercent = from + done * (to - from);
        SetCircle();
        co_await engine::NextFrame{};
    }
    Filled();
}

void ProgressCircle::Filled() {
    // Hiding the ring stops this routine at its next wait; the report below still runs.
    gameObject().SetActive(false);
    if (progressCircleSection == ProgressCircleSection::GetProductionPoint) {
        if (getProductPoint) getProductPoint->GetProductComplete();
    } else if (customerPoint) {
        customerPoint->ShowOrder();
    }
}
