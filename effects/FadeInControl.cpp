// Fades a dimming image in each time it is shown, on real time through a pause.
#include "effects/FadeInControl.h"

#include "effects/TweenPhase.h"
#include "engine/world/World.h"

ENGINE_REFLECT(FadeInControl) {
    r.Field("FadeInImage", &FadeInControl::FadeInImage)
        .Field("fadeInAmount", &FadeInControl::fadeInAmount)
        .Field("speed", &FadeInControl::speed);
}

void FadeInControl::OnEnable() { StartRoutine(FadeInEffect()); }

engine::Routine FadeInControl::FadeInEffect() {
    if (!FadeInImage) co_return;
    engine::Colour colour = FadeInImage->colour;
    AlphaPhase phase(0.0f, fadeInAmount);
    do {
        colour.a = phase.Step(world().time().unscaledDeltaTime() * speed);
        if (!FadeInImage) co_return;  // the image went away mid-fade
        FadeInImage->colour = colour;
        co_await engine::EndOfFrame{};
    } while (phase.running());
}
