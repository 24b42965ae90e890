// Fades a dimming image in each time it is shown, on real time through a pause.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"
#include "engine/ui/Image.h"

// Fades a dimming image in each time its object is shown; it runs on real time, so it plays
// through a pause.
//
// Contract: on enable the alpha of `FadeInImage` goes linearly from 0 (whatever it showed before)
// to `fadeInAmount` at `speed` per real second; its red, green and blue are read once at the start
// and written back unchanged with each alpha. Without an image nothing happens.
class FadeInControl : public engine::Behaviour {
    ENGINE_CLASS(FadeInControl);

public:
    engine::Ref<engine::Image> FadeInImage;
    float fadeInAmount = 0.0f;
    float speed = 5.0f;

private:
    void OnEnable() override;

    engine::Routine FadeInEffect();
};
