// The world's vibrations, sent to a device unless the player switched them off.
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/world/World.h"

namespace engine {

// Stands between the game and one replaceable backend, passing on calls only while the enabled
// flag is set. It starts with a recording backend, so calls work before a device is handed in. The
// backend pointer is never left null, which lets the other methods use it unchecked.
Haptics::Haptics(World& world)
    : world_(world), backend_(std::make_unique<RecordingHapticsBackend>(&world.time())) {}

Haptics::~Haptics() = default;

void Haptics::PlayPreset(HapticPreset preset) {
    if (enabled_) backend_->PlayPreset(preset);
}

void Haptics::PlayConstant(float amplitude, float frequency, float durationSeconds) {
    if (!enabled_) return;
    // Tested before clamping, because std::clamp lets NaN through.
    if (std::isnan(amplitude) || std::isnan(frequency) || std::isnan(durationSeconds)) {
        world_.log().Warning("Haptics: PlayConstant(" + std::to_string(amplitude) + ", " +
                             std::to_string(frequency) + ", " + std::to_string(durationSeconds) +
                             ") has a value that is not a number; dropped");
        return;
    }
    backend_->PlayConstant(std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f),
                           std::max(0.0f, durationSeconds));
}

void Haptics::Stop() {
    if (enabled_) backend_->Stop();
}

void Haptics::SetEnabled(bool enabled) {
    // Stops only on the change from on to off; later Stop calls are dropped.
    if (enabled_ && !enabled) backend_->Stop();
    enabled_ = enabled;
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // Passing null goes back to a fresh recording backend.
    backend_ =
        backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>(&world_.time());
}

RecordingHapticsBackend* Haptics::recording() {
    // The pointer is valid only until the next SetBackend.
    return dynamic_cast<RecordingHapticsBackend*>(backend_.get());
}

}  // namespace engine
