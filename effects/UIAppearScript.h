// Grows a UI element from nothing to its size each time it is shown.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Grows a UI element from nothing to unit size each time it is shown.
//
// Contract: every enable, the first included, sets the scale to (0, 0, 0) and grows it linearly to
// (1, 1, 1) over kDuration seconds of scaled time, one step per frame. Disabling stops the growth
// and leaves the element at (0, 0, 0).
class UIAppearScript : public engine::Behaviour {
    ENGINE_CLASS(UIAppearScript);

public:
    static constexpr float kDuration = 0.1f;

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine AppearCoro();
};
