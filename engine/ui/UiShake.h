// Shakes a UI element about where it rests, dying away over the shake.
#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

class RectTransform;

// Shakes its object's RectTransform about where it rests: anchoredPosition swings by up to the
// shake's strength (canvas units) on both axes, dying away linearly over the shake, and is set
// back to the resting position exactly when the shake ends, is stopped, or the behaviour is
// disabled. The motion is a fixed pattern (two sine waves), so it draws no random numbers.
// A shake runs on real time by default, so that it plays while the game is paused (time scale 0);
// with scaledTime it runs on scaled time instead. Shaking again while shaking starts over about
// the same resting position. A disabled or inactive shaker does not shake. Moving the element
// while it shakes is undone at the end.
class UiShake : public Behaviour {
    ENGINE_CLASS(UiShake);

public:
    float strength = 10.0f;   // for ShakeFor
    float frequency = 20.0f;  // swings per second
    bool scaledTime = false;

    void Shake(float durationSeconds, float shakeStrength);
    // Shake with the authored strength (scene bindings).
    void ShakeFor(float durationSeconds) { Shake(durationSeconds, strength); }
    void Stop();
    bool isShaking() const { return shaking_; }

    // A routine that shakes `shaker` and ends when its shake does, for a caller that awaits it:
    //   StartRoutine(UiShake::Run(coinShaker, 0.7f, 12.0f));
    static Routine Run(Ref<UiShake> shaker, float durationSeconds, float shakeStrength);

private:
    void EachFrame() override;
    void OnDisable() override;
    void Restore();

    Ref<RectTransform> target_;
    glm::vec2 rest_{0.0f};
    float elapsed_ = 0;
    float duration_ = 0;
    float amplitude_ = 0;
    bool shaking_ = false;
};

}  // namespace engine
