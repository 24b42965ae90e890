// Vibrations as a gamepad rumble on the first connected pad that can rumble.
#pragma once

#include "engine/haptics/HapticsBackend.h"

struct _SDL_GameController;

namespace engine::sdl {

// Vibrations as a gamepad rumble: the first connected game controller that can rumble takes
// them, and with none connected they do nothing. A pad plugged in while the game runs is found
// at the next vibration; one pulled out is let go. Presets are short pulses of the two motors
// (the low-frequency one for heavier impacts); a constant vibration drives the low motor more
// at low frequencies and the high motor more at high ones, scaled by its amplitude.
// Needs SDL's game controller subsystem started (SdlPlatform does).
class SdlHapticsBackend final : public HapticsBackend {
public:
    SdlHapticsBackend() = default;
    ~SdlHapticsBackend() override;
    SdlHapticsBackend(const SdlHapticsBackend&) = delete;
    SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float durationSeconds) override;
    void Stop() override;

    bool hasController() const { return controller_ != nullptr; }

private:
    // The controller to rumble, opened on demand; nullptr when none is connected.
    _SDL_GameController* Controller();
    void Rumble(float low, float high, float seconds);

    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine::sdl
