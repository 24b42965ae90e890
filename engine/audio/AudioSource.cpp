// A place that plays sound: its own clip and any number of overlapping one-shots.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(AudioSource) {
    r.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        world().log().Warning("AudioSource on " + gameObject().path() +
                              ": PlayOneShot with no clip");
        return;
    }
    world().Service<AudioSystem>().PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Play() {
    if (CanPlay("Play") && clip) world().Service<AudioSystem>().Play(*this);
}

void AudioSource::Pause() { world().Service<AudioSystem>().Pause(*this); }
void AudioSource::UnPause() { world().Service<AudioSystem>().UnPause(*this); }
void AudioSource::Stop() { world().Service<AudioSystem>().Stop(*this); }
bool AudioSource::isPlaying() const { return world().Service<AudioSystem>().IsPlaying(*this); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::CanPlay(const char* call) const {
    // Not isActiveAndEnabled(): a source may be played by another behaviour's OnCreate in the
    // same scene load, before its own hooks have run.
    if (enabled() && gameObject().activeInHierarchy()) return true;
    world().log().Warning("AudioSource on " + gameObject().path() + ": " + call +
                          " on a disabled source or inactive object; nothing plays");
    return false;
}

}  // namespace engine
