// The sound of a recorded run mixed offline from its clips into 16-bit stereo PCM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavSamples.h"

namespace engine {

class Log;

// The sound of a recorded run, mixed offline: replays the calls a RecordingAudioBackend kept
// (plays, one-shots, pauses, stops, volume, pitch, loop and listener changes, each at its real
// time) from the clips' WAV files into 16-bit stereo PCM, as a mixer playing along would have
// sounded. A clip is resampled to the mix rate and by its pitch (linear interpolation); the mix is
// clipped to the 16-bit range rather than wrapped. A clip that cannot be read is a warning naming
// it and its file (once) and stays silent.
class AudioMixdown {
public:
    static constexpr int kChannels = 2;

    explicit AudioMixdown(int sampleRate = 48000, Log* log = nullptr)
        : rate_(sampleRate), log_(log) {}

    // `length` seconds of sound, interleaved left/right: real time `start` of the run is the
    // mix's first sample; what played before it is heard from where it had got to.
    std::vector<std::int16_t> Render(const std::vector<AudioCall>& calls, double start,
                                     double length);

    // Writes a mix as a 16-bit stereo WAV file; false with the reason when it cannot.
    bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& mix,
                  std::string& why) const;

    int sampleRate() const { return rate_; }

private:
    struct Playing {
        const WavSamples* sound = nullptr;
        double position = 0;  // in the clip's frames
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    const WavSamples* Sound(const AudioVoice& voice);
    void Apply(const AudioCall& call);
    // Mixes every playing voice into frames [from, to) of `mix` (frames may lie before 0: skipped).
    void MixSpan(std::vector<float>& mix, std::int64_t from, std::int64_t to);
    static float Gain(const AudioVoice& voice) { return voice.volume * voice.volumeScale; }

    int rate_;
    Log* log_;
    std::map<std::string, std::optional<WavSamples>> sounds_;  // by file
    std::map<std::uint64_t, Playing> playing_;                 // by voice
    float listener_ = 1;
};

}  // namespace engine
