// What a WAV file's header says about its sound, read without trusting unchecked sizes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {

// What a WAV file's header says about its sound: read from the RIFF/WAVE "fmt " and "data"
// chunks without loading the samples. Reading never trusts a size it has not checked against the
// file: a file that is not RIFF/WAVE, lacks either chunk, holds a chunk running past its end, or
// describes an impossible format gives nullopt and says why in plain words.
struct WavInfo {
    int format = 0;  // 1 PCM, 3 float, 0xFFFE extensible, others compressed
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint64_t dataBytes = 0;
    std::uint64_t dataOffset = 0;  // where the samples start, from the start of the file
    int blockAlign = 0;            // bytes per frame of all channels
    double duration = 0;           // seconds at pitch 1

    static std::optional<WavInfo> Read(std::istream& in, std::string& why);
    static std::optional<WavInfo> ReadFile(const std::filesystem::path& file, std::string& why);
};

}  // namespace engine
