// The squash a button gives when it is clicked.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// The squash a button gives when it is clicked; StartPressedEffect is bound to the click in the
// scene.
//
// Contract: a press stretches the button to (0.9, 1.2, 0.9), squashes it to (1.1, 0.9, 1.1) and
// settles it at (1, 1, 1), each phase at `speed` per second of scaled time; `isInEffect` is true
// meanwhile. One press runs at a time: a press during another first stops it and resets the scale
// to (1, 1, 1). Disabling mid-press stops it at (1, 1, 1), so the button never rests at another
// scale; `isInEffect` then stays set until the next press.
class ButtonPressEffect : public engine::Behaviour {
    ENGINE_CLASS(ButtonPressEffect);

public:
    bool isInEffect = false;  // run time
    float speed = 6.0f;

    void StartPressedEffect();

private:
    void OnDisable() override;

    engine::Routine PressedEffect();

    engine::RoutineHandle press_;
};
