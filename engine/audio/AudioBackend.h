// What the audio system asks of a mixer, and the voices it hands it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// One sound a mixer plays: a source's own clip or one of its one-shots. `source` and `voice`
// identify it in every later call; `volume` is the source's volume (0 while muted) and
// `volumeScale` the one-shot's scale (1 for the source's own clip), so the mixer's gain is
// volume x volumeScale x the listener volume.
struct AudioVoice {
    std::uint64_t source = 0;
    std::uint64_t voice = 0;
    std::string clip;
    std::filesystem::path file;
    float volume = 1;
    float volumeScale = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    std::string sourcePath;  // the source's object path, for messages
};

// What the audio system asks of a mixer. The system keeps the voices' timing itself (a voice
// that ends on its own is simply never mentioned again), so a mixer only makes the sound.
// Calls arrive on the frame loop's thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(const AudioVoice& voice) = 0;
    // Starts a source's own clip; the source's previous voice has been stopped first.
    virtual void Play(const AudioVoice& voice) = 0;
    virtual void Pause(const AudioVoice& voice) = 0;
    virtual void Resume(const AudioVoice& voice) = 0;
    virtual void Stop(const AudioVoice& voice) = 0;
    // The voice's volume, pitch or loop flag changed; the new value is in `voice`.
    virtual void SetVolume(const AudioVoice& voice) = 0;
    virtual void SetPitch(const AudioVoice& voice) = 0;
    virtual void SetLoop(const AudioVoice& voice) = 0;
    // The listener's volume, 0 while the listener is muted.
    virtual void SetListenerVolume(float volume) = 0;
};

}  // namespace engine
