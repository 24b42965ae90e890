// Shakes a UI element about where it rests, dying away over the shake.
#include "engine/ui/UiShake.h"

#include <cmath>
#include <numbers>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace engine {

// Swings anchoredPosition about a remembered rest position with an offset that fades to zero.
// Shake stores the rest position and timing, EachFrame writes the rest plus the offset, and
// Restore, reached from Stop, OnDisable or the end of the time, writes the rest back. shaking_
// tells whether rest_ is meaningful.
ENGINE_REFLECT(UiShake) {
    r.Field("strength", &UiShake::strength)
        .Field("frequency", &UiShake::frequency)
        .Field("scaledTime", &UiShake::scaledTime)
        .Method("ShakeFor", &UiShake::ShakeFor)
        .Method("Stop", &UiShake::Stop);
}

void UiShake::Shake(float durationSeconds, float shakeStrength) {
    if (!isActiveAndEnabled()) return;  // it could never end, nor restore
    if (!shaking_) {
        target_ = GetComponent<RectTransform>();
        if (!target_) return;
        // Read only when no shake runs: mid-shake, anchoredPosition holds a swung value, and the
        // element would drift with each restart.
        rest_ = target_->anchoredPosition;
    }
    elapsed_ = 0;
    duration_ = durationSeconds;
    amplitude_ = shakeStrength;
    shaking_ = true;
    // A zero duration ends here, so EachFrame never divides by it.
    if (duration_ <= 0) Restore();
}

void UiShake::Stop() {
    if (shaking_) Restore();
}

void UiShake::Restore() {
    shaking_ = false;
    if (target_) target_->anchoredPosition = rest_;
}

void UiShake::EachFrame() {
    if (!shaking_) return;
    elapsed_ += scaledTime ? world().time().deltaTime() : world().time().unscaledDeltaTime();
    if (elapsed_ >= duration_ || !target_) {
        Restore();
        return;
    }
    // At 0.5 s of a 2 s shake fade is 0.75, so strength 10 swings at most 7.5.
    const float fade = 1.0f - elapsed_ / duration_;
    const float phase = 2.0f * std::numbers::pi_v<float> * frequency * elapsed_;
    // Unrelated rates on the two axes keep the motion from tracing a line.
    const glm::vec2 swing(std::sin(phase), std::sin(phase * 1.37f));
    target_->anchoredPosition = rest_ + swing * (amplitude_ * fade);
}

void UiShake::OnDisable() { Stop(); }

Routine UiShake::Run(Ref<UiShake> shaker, float durationSeconds, float shakeStrength) {
    if (!shaker) co_return;
    shaker->Shake(durationSeconds, shakeStrength);
    while (shaker && shaker->isShaking()) co_await NextFrame{};
}

}  // namespace engine
