// The world's vibrations, sent to a device unless the player switched them off.
#pragma once

#include <memory>

#include "engine/haptics/HapticPreset.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/world/WorldService.h"

namespace engine {

class RecordingHapticsBackend;
class World;

// The world's vibrations. Every call goes to the backend (headless: a RecordingHapticsBackend;
// on a desktop a gamepad rumble, handed in with SetBackend) unless the global flag is off: then
// calls are dropped, and switching it off also stops a vibration in progress. Amplitude and
// frequency are clamped to 0..1 and the duration to at least 0; a value that is not a number is a
// warning and the call is dropped.
class Haptics : public WorldService {
public:
    explicit Haptics(World& world);
    ~Haptics() override;

    void PlayPreset(HapticPreset preset);
    void PlayConstant(float amplitude, float frequency, float durationSeconds);
    void Stop();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    HapticsBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<HapticsBackend> backend);
    // The backend when it is the recording one, else nullptr.
    RecordingHapticsBackend* recording();

private:
    World& world_;
    std::unique_ptr<HapticsBackend> backend_;
    bool enabled_ = true;
};

}  // namespace engine
