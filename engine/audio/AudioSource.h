// A place that plays sound: its own clip and any number of overlapping one-shots.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A place that plays sound: its own `clip` (Play, Pause, UnPause, Stop, isPlaying) and any number
// of overlapping one-shots (PlayOneShot), through the world's AudioSystem.
// - Sound runs on real time: the time scale neither pauses nor slows it. A clip that does not loop
//   ends after its duration (from the WAV header) divided by the pitch.
// - isPlaying() is true while the source's own clip sounds and is not paused; one-shots do not
//   count. Play() restarts the clip; with no clip it does nothing.
// - Pause, UnPause and Stop act on the clip and on the one-shots still sounding.
// - `volume`, `pitch`, `mute` and `loop` may change while sounds play; the mixer hears of it by
//   the frame's late step.
// - A source on an inactive object or disabled plays nothing (a warning on the log); disabling it
//   stops its sounds; enabling it plays the clip when `playOnAwake`.
class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource);

public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Plays `oneShot` once at volume x `volumeScale`; `clip` stays as it is.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    bool CanPlay(const char* call) const;
};

}  // namespace engine
