// The squash-and-stretch appearance of a world object, such as a station table, when shown.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Squash-and-stretch appearance of a world object (station tables, slot equipment) each time it is
// shown. The scale it settles on is the one the object had when it was created, so scale changes
// made by other code in between are undone by the next appearance.
//
// Contract: on enable, a fixed sequence flattens the object to (1, 0.1, 1), stretches it to
// (0.9, 1.2, 0.9), squashes it to (1.1, 0.9, 1.1) and settles on `orignalScale`; with
// `withScaleControl` it instead flattens from `orignalScale`, passes through `target_Scale` (held
// for one phase) and settles on `orignalScale`. Phases advance at `speed` per second of scaled
// time. Disabling leaves the scale where the stopped sequence left it. Appear() and
// TargetAppearEffect() start an extra sequence without stopping a running one; Appear() skips the
// flattening.
class AppearScript : public engine::Behaviour {
    ENGINE_CLASS(AppearScript);

public:
    glm::vec3 orignalScale{0.0f};  // run time: captured on create
    bool withScaleControl = false;
    glm::vec3 target_Scale{0.0f};
    float speed = 6.0f;

    void Appear();
    void TargetAppearEffect();

private:
    void OnCreate() override;
    void OnEnable() override;

    engine::Routine AppearEffect();
    engine::Routine TargetAppearEffectCoro();
    // Runs one tween phase per target, each from the scale the previous one ended on; the first
    // optionally from `orignalScale` flattened to a tenth of its height.
    engine::Routine ScaleThrough(bool flattenFirst, glm::vec3 first, glm::vec3 second,
                                 glm::vec3 third);
};
