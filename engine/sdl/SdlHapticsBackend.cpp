// Vibrations as a gamepad rumble on the first connected pad that can rumble.
#include "engine/sdl/SdlHapticsBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Turns each vibration into two motor strengths and a duration for one gamepad. PlayPreset takes
// them from the PulseOf table and PlayConstant works them out from amplitude and frequency. Both
// end in Rumble, which asks Controller for a pad every time and does nothing without one. The open
// pad is kept in controller_ between calls.
struct Pulse {
    float low, high, seconds;
};

Pulse PulseOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact: return {0.25f, 0.35f, 0.04f};
        case HapticPreset::RigidImpact: return {0.2f, 0.8f, 0.03f};
        case HapticPreset::LightImpact: return {0.15f, 0.3f, 0.03f};
        case HapticPreset::MediumImpact: return {0.45f, 0.45f, 0.05f};
        case HapticPreset::HeavyImpact: return {0.9f, 0.5f, 0.08f};
        case HapticPreset::Selection: return {0.0f, 0.25f, 0.02f};
        case HapticPreset::Success: return {0.3f, 0.6f, 0.12f};
        case HapticPreset::Warning: return {0.6f, 0.4f, 0.15f};
        case HapticPreset::Failure: return {0.8f, 0.3f, 0.25f};
    }
    // Reached only by a value outside the listed presets, which gives a pulse of no strength.
    return {0.0f, 0.0f, 0.0f};
}

// Scales 0..1 to the 16-bit range, so 0.25 becomes 16384. Without the clamp a strength above 1
// would not fit in Uint16.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
}

}  // namespace

SdlHapticsBackend::~SdlHapticsBackend() {
    if (controller_) SDL_GameControllerClose(controller_);
}

SDL_GameController* SdlHapticsBackend::Controller() {
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (controller_) return controller_;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (pad && SDL_GameControllerHasRumble(pad)) return controller_ = pad;
        // A pad that cannot rumble is closed at once, so controller_ never holds one.
        if (pad) SDL_GameControllerClose(pad);
    }
    return nullptr;
}

void SdlHapticsBackend::Rumble(float low, float high, float seconds) {
    SDL_GameController* pad = Controller();
    if (!pad) return;
    // A negative duration becomes 0; cast to unsigned it would be a huge one. 0.04 s gives 40 ms.
    const auto ms = static_cast<Uint32>(std::lround(std::max(0.0f, seconds) * 1000.0f));
    SDL_GameControllerRumble(pad, Motor(low), Motor(high), ms);
}

void SdlHapticsBackend::PlayPreset(HapticPreset preset) {
    const Pulse pulse = PulseOf(preset);
    Rumble(pulse.low, pulse.high, pulse.seconds);
}

void SdlHapticsBackend::PlayConstant(float amplitude, float frequency, float durationSeconds) {
    // Amplitude 0.8 at frequency 0.25 gives 0.6 low and 0.2 high. Frequency is a share from 0 to
    // 1, not hertz.
    Rumble(amplitude * (1.0f - frequency), amplitude * frequency, durationSeconds);
}

void SdlHapticsBackend::Stop() {
    // Uses controller_ directly, so stopping never opens a pad.
    if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
}

}  // namespace engine::sdl
