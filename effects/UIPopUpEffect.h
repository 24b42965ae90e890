// A small overshoot pop of a UI element each time it is shown, on real time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// A small overshoot pop around an element's current size each time it is shown; it runs on real
// time, so it plays through a pause.
//
// Contract: on enable the current scale becomes the base; after `delayTime` real seconds (when
// `withDelay`) the scale moves from 0.95 × base to 1.05 × base, then back to base, each phase at
// `effectSpeed` per real second, and ends at base exactly. Disabling mid-pop keeps the scale it
// had, which the next enable takes as its base.
class UIPopUpEffect : public engine::Behaviour {
    ENGINE_CLASS(UIPopUpEffect);

public:
    bool withDelay = false;
    float delayTime = 0.0f;
    float effectSpeed = 5.0f;

private:
    void OnEnable() override;

    engine::Routine AppearEffect(glm::vec3 base);
};
