// The headless device: vibrates nothing and keeps every call for tests.
#include "engine/haptics/RecordingHapticsBackend.h"

#include "engine/time/Time.h"

namespace engine {

// Turns each call on the device into a HapticCall, which Record stamps with the time and appends
// to calls_.
void RecordingHapticsBackend::PlayPreset(HapticPreset preset) {
    HapticCall call;
    call.kind = HapticCallKind::Preset;
    call.preset = preset;
    Record(call);
}

void RecordingHapticsBackend::PlayConstant(float amplitude, float frequency,
                                           float durationSeconds) {
    HapticCall call;
    call.kind = HapticCallKind::Constant;
    call.amplitude = amplitude;
    call.frequency = frequency;
    call.duration = durationSeconds;
    Record(call);
}

void RecordingHapticsBackend::Stop() { Record({HapticCallKind::Stop}); }

void RecordingHapticsBackend::Record(HapticCall call) {
    // A full list of 1024 calls loses its oldest 512, so it holds 513 after this call and dropped_
    // has grown by 512.
    if (calls_.size() >= kMaxCalls) {
        const std::size_t half = calls_.size() / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(half));
        dropped_ += half;
    }
    // Without a clock every call is stamped 0.0.
    call.time = clock_ ? clock_->realtimeSinceStartup() : 0.0;
    calls_.push_back(call);
}

}  // namespace engine
