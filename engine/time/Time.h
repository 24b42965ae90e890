// The world's clocks: real and scaled frame time, the time scale and the fixed physics step.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// The world's clocks. Real frame time is measured (windowed) or the fixed step (headless), capped
// at kMaximumDelta; scaled frame time is real frame time times the time scale, the one pause
// switch of the game: at 0, scaled time, scaled waits, physics steps and delayed calls stop.
//
// Frame time has a ceiling, so that no time scale can make one frame run for ever: the scale lies
// in [0, kMaximumTimeScale] (a NaN or negative scale is 0), and a frame's scaled time is at most
// kMaximumScaledDelta. Past that, the game runs slower than asked instead of falling behind.
class Time {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaximumDelta = 1.0 / 3.0;
    static constexpr float kMaximumTimeScale = 100.0f;
    // One second of game time: 50 physics steps of the default fixed step.
    static constexpr double kMaximumScaledDelta = 1.0;
    // Waits and delayed calls come due a hair early, so that frame steps that add up to a wait in
    // decimal (five steps of 0.02 s to 0.1 s) also do in binary, and so that a wait given as a
    // float (0.1f is a little over 0.1) is met by those same frames.
    static bool Due(double elapsed, double wait) {
        return elapsed >= wait - (1e-9 + 1e-7 * std::abs(wait));
    }

    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    double time() const { return time_; }  // scaled seconds since start
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return scale_; }
    void SetTimeScale(float scale) {
        scale_ = scale > 0 ? std::min(scale, kMaximumTimeScale) : 0.0f;
    }
    float fixedDeltaTime() const { return static_cast<float>(fixedStep_); }
    double fixedStep() const { return fixedStep_; }  // exact, for the frame loop
    void SetFixedDeltaTime(double step) { fixedStep_ = std::max(1e-4, step); }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    std::uint64_t frameCount() const { return frames_; }

    // Start of a frame (the world calls it): advances both clocks; returns the scaled step.
    double BeginFrame(double realDelta) {
        realDelta_ = realDelta > 0 ? std::min(realDelta, kMaximumDelta) : 0.0;
        delta_ = std::min(realDelta_ * scale_, kMaximumScaledDelta);
        realTime_ += realDelta_;
        time_ += delta_;
        ++frames_;
        return delta_;
    }

private:
    double delta_ = 0, realDelta_ = 0, time_ = 0, realTime_ = 0;
    double fixedStep_ = kFixedStep;
    float scale_ = 1.0f;
    int targetFrameRate_ = -1;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
