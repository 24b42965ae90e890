// A WAV file's sound as floats for mixing offline, from PCM of 8 to 32 bits or float.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A WAV file's sound as floats in [-1, 1], channel-interleaved, for mixing offline. Reads PCM of
// 8, 16, 24 or 32 bits (plain or extensible headers) and 32-bit float; anything else, or a file
// WavInfo refuses, gives nullopt with the reason in plain words.
struct WavSamples {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Channel `channel` of frame `frame`; a mono sound answers for every channel.
    float At(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel % channels)];
    }

    static std::optional<WavSamples> Load(const std::filesystem::path& file, std::string& why);
};

}  // namespace engine
