// The headless device: vibrates nothing and keeps every call for tests.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class Time;

enum class HapticCallKind { Preset, Constant, Stop };

struct HapticCall {
    HapticCallKind kind{};
    HapticPreset preset{};  // Preset only
    float amplitude = 0;    // Constant only, as are the two below
    float frequency = 0;
    float duration = 0;
    double time = 0;  // real seconds since start, when a clock was given
};

// The headless device: vibrates nothing and keeps every call, in order, for tests to read. Past
// kMaxCalls the older half of the record is dropped (counted in droppedCalls()).
class RecordingHapticsBackend : public HapticsBackend {
public:
    static constexpr std::size_t kMaxCalls = 1024;

    explicit RecordingHapticsBackend(const Time* clock = nullptr) : clock_(clock) {}

    const std::vector<HapticCall>& calls() const { return calls_; }
    std::size_t droppedCalls() const { return dropped_; }
    void Clear() { calls_.clear(); }

    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float durationSeconds) override;
    void Stop() override;

private:
    void Record(HapticCall call);

    const Time* clock_;
    std::vector<HapticCall> calls_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
