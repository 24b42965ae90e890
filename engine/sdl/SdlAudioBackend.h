// The mixer that makes the game's sound through SDL_mixer, one channel per voice.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {
class Log;
}

namespace engine::sdl {

// The mixer that makes the game's sound through SDL_mixer: every voice plays on a mixer channel
// of its own, so one-shots overlap; a looping voice repeats until stopped; pause and resume act
// on the voice's channel. A channel's gain is the voice's volume x its scale x the listener's
// volume. Clips are loaded once per file; a file that cannot be loaded is one warning, then
// silence for that clip.
// When no audio device can be opened (a machine with no sound), it says so once on the log and
// stays silent; the game plays on. Needs SDL's audio subsystem started (SdlPlatform does).
// SDL_mixer cannot change a sounding voice's pitch or loop flag: pitch is not applied, and a
// loop change takes effect when the voice is next played.
class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(Log& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool open() const { return open_; }
    // Whether the voice is on a channel and not paused (false once it has ended).
    bool IsSounding(std::uint64_t voice) const;
    bool IsPaused(std::uint64_t voice) const;

    void PlayOneShot(const AudioVoice& voice) override;
    void Play(const AudioVoice& voice) override;
    void Pause(const AudioVoice& voice) override;
    void Resume(const AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;
    void SetVolume(const AudioVoice& voice) override;
    void SetPitch(const AudioVoice& voice) override;
    void SetLoop(const AudioVoice& voice) override;
    void SetListenerVolume(float volume) override;

private:
    struct Channel {
        std::uint64_t voice = 0;
        float gain = 1;  // the voice's own, before the listener's volume
    };

    Mix_Chunk* ChunkFor(const AudioVoice& voice);
    void Start(const AudioVoice& voice);
    int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop);
    // The channel the voice still sounds on, or -1.
    int ChannelOf(std::uint64_t voice) const;
    void ApplyGain(int channel) const;

    Log& log_;
    bool open_ = false;
    float listener_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: could not be loaded
    std::vector<Channel> channels_;
    std::unordered_map<std::uint64_t, int> voiceChannels_;
};

}  // namespace engine::sdl
