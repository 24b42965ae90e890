// The headless mixer: makes no sound and keeps every call for tests and recordings.
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/time/Time.h"

namespace engine {

// Appends each backend call with a copy of its voice and the clock's time, or 0 without a clock,
// and filters that record by kind on request.
std::vector<AudioCall> RecordingAudioBackend::CallsOf(AudioCallKind kind) const {
    std::vector<AudioCall> found;
    for (const AudioCall& call : calls_)
        if (call.kind == kind) found.push_back(call);
    return found;
}

void RecordingAudioBackend::SetListenerVolume(float volume) {
    Record(AudioCallKind::SetListenerVolume, AudioVoice{}, volume);
}

void RecordingAudioBackend::Record(AudioCallKind kind, const AudioVoice& voice,
                                   float listenerVolume) {
    // At 1024 calls the oldest 512 go together, so the costly shift of the rest happens seldom
    // rather than on each new call.
    if (!keepAll_ && calls_.size() >= kMaxCalls) {
        const std::size_t half = calls_.size() / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(half));
        dropped_ += half;
    }
    calls_.push_back({kind, voice, listenerVolume, clock_ ? clock_->realtimeSinceStartup() : 0.0});
}

}  // namespace engine
