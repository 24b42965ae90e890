// One linear tween phase: the step rule every motion effect is built from.
#pragma once

#include <glm/vec3.hpp>

#include "core/Motion.h"

// One linear tween phase, the step rule every motion effect is built from. A phase moves a value
// (a local scale, an alpha) from a start to a target:
//   - it begins with its parameter at 0;
//   - each Step(advance) adds `advance` (a frame delta times the phase's rate) to the parameter and
//     returns start + (target − start) × clamp(parameter / length, 0, 1), with no easing;
//   - running() stays true while the parameter is ≤ length, so the phase ends only on the resume
//     after the step that passed the length, and that last step has returned the target exactly.
// `length` is 1 for a rate phase and the duration in seconds for a duration phase (whose step
// advance is the bare frame delta).
//
// In a routine, the first step runs in the frame in which the phase begins, and the next phase of a
// chain begins in the same resume in which this one ended (it takes its start from the value then
// current and steps at once):
//     TweenPhase<glm::vec3> phase(transform().localScale(), target);
//     do {
//         transform().SetLocalScale(phase.Step(world().time().deltaTime() * rate));
//         co_await engine::EndOfFrame{};
//     } while (phase.running());
template <typename V>
class TweenPhase {
public:
    TweenPhase(V start, V target) : start_(start), target_(target) {}

    // A phase measured in seconds: pass the bare frame delta to Step. A length of 0 or less
    // applies the target on the first step.
    static TweenPhase OverDuration(V start, V target, float duration) {
        TweenPhase phase(start, target);
        phase.length_ = duration;
        return phase;
    }

    V Step(float advance) {
        parameter_ += advance;
        return value();
    }

    bool running() const { return parameter_ <= length_; }
    float parameter() const { return parameter_; }
    V start() const { return start_; }
    V target() const { return target_; }

    // The value for the parameter as it stands (the start before the first step).
    V value() const {
        const float fraction = length_ > 0.0f ? motion::Clamp01(parameter_ / length_) : 1.0f;
        if (fraction >= 1.0f) return target_;
        return motion::Lerp(start_, target_, fraction);
    }

private:
    V start_;
    V target_;
    float length_ = 1.0f;
    float parameter_ = 0.0f;
};

using ScalePhase = TweenPhase<glm::vec3>;
using AlphaPhase = TweenPhase<float>;
