// What the haptics service asks of a device: patterns, constant vibrations and stop.
#pragma once

#include "engine/haptics/HapticPreset.h"

namespace engine {

// What the haptics service asks of a device: play a named pattern, vibrate at a constant
// amplitude and frequency (both 0..1) for a time, or stop whatever vibrates.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
    virtual void PlayConstant(float amplitude, float frequency, float durationSeconds) = 0;
    virtual void Stop() = 0;
};

}  // namespace engine
