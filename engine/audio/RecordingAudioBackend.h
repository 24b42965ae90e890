// The headless mixer: makes no sound and keeps every call for tests and recordings.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Time;

enum class AudioCallKind {
    PlayOneShot,
    Play,
    Pause,
    Resume,
    Stop,
    SetVolume,
    SetPitch,
    SetLoop,
    SetListenerVolume
};

struct AudioCall {
    AudioCallKind kind{};
    AudioVoice voice;          // empty for SetListenerVolume
    float listenerVolume = 1;  // SetListenerVolume only
    double time = 0;           // real seconds since start, when a clock was given
};

// The headless mixer: makes no sound and keeps every call, in order, for tests to read and for a
// recording to mix its sound from (AudioMixdown). A long headless run keeps memory bounded: past
// kMaxCalls the older half of the record is dropped (counted in droppedCalls()), unless KeepAll()
// was called, as a recording does that needs every call since the start.
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kMaxCalls = 1024;

    explicit RecordingAudioBackend(const Time* clock = nullptr) : clock_(clock) {}

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> CallsOf(AudioCallKind kind) const;
    std::size_t droppedCalls() const { return dropped_; }
    void Clear() { calls_.clear(); }
    void KeepAll() { keepAll_ = true; }

    void PlayOneShot(const AudioVoice& voice) override {
        Record(AudioCallKind::PlayOneShot, voice);
    }
    void Play(const AudioVoice& voice) override { Record(AudioCallKind::Play, voice); }
    void Pause(const AudioVoice& voice) override { Record(AudioCallKind::Pause, voice); }
    void Resume(const AudioVoice& voice) override { Record(AudioCallKind::Resume, voice); }
    void Stop(const AudioVoice& voice) override { Record(AudioCallKind::Stop, voice); }
    void SetVolume(const AudioVoice& voice) override { Record(AudioCallKind::SetVolume, voice); }
    void SetPitch(const AudioVoice& voice) override { Record(AudioCallKind::SetPitch, voice); }
    void SetLoop(const AudioVoice& voice) override { Record(AudioCallKind::SetLoop, voice); }
    void SetListenerVolume(float volume) override;

private:
    void Record(AudioCallKind kind, const AudioVoice& voice, float listenerVolume = 1);

    const Time* clock_;
    std::vector<AudioCall> calls_;
    std::size_t dropped_ = 0;
    bool keepAll_ = false;
};

}  // namespace engine
