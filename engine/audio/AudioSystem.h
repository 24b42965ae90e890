// The world's sound: every source's voices, their timing on real time, the listener and the mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/object/Ref.h"
#include "engine/scene/AssetKinds.h"
#include "engine/world/WorldService.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;
class World;

// The world's sound: the voices every AudioSource has started, their timing on real time, the
// listener's volume, and the mixer (backend) that makes the sound. Headless, the backend is a
// RecordingAudioBackend; the windowed app hands in its own mixer with SetBackend before anything
// plays (a swap later leaves voices already sounding to the old mixer's end).
// Clip durations come from the WAV headers, read once per file; a file that is missing or broken
// is a warning naming the clip and the file, and the clip lasts 0 seconds.
// Changes to a source's volume, pitch, mute and loop reach the mixer in the late step of the frame.
class AudioSystem : public WorldService {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The backend when it is the recording one, else nullptr.
    RecordingAudioBackend* recording();

    // The listener: scales every sound; mute silences all without stopping anything.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool muted() const { return muted_; }
    void SetMuted(bool muted);

    double ClipDuration(const AudioClipRef& clip);
    std::size_t voiceCount() const { return voices_.size(); }

    // AudioSource's requests.
    void PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
    void Play(AudioSource& source);
    void Pause(AudioSource& source);
    void UnPause(AudioSource& source);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;

    void OnLate(World& world) override;

private:
    struct Voice {
        AudioVoice sound;
        Ref<AudioSource> owner;
        double duration = 0;
        double position = 0;  // clip seconds played when `since` was the real time
        double since = 0;
        bool paused = false;
    };

    double now() const;
    double PositionOf(const Voice& voice) const;
    bool Finished(const Voice& voice) const;
    void DropFinished();
    Voice& StartVoice(AudioSource& source, const AudioClipRef& clip, float volumeScale,
                      bool oneShot);
    void Sync(Voice& voice, const AudioSource& source);
    void SendListenerVolume();
    std::string Describe(const AudioClipRef& clip) const;
    static std::uint64_t SourceId(const AudioSource& source);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::map<std::string, double> durations_;  // by file
    std::uint64_t nextVoice_ = 1;
    float volume_ = 1;
    bool muted_ = false;
};

}  // namespace engine
