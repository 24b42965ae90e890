// A WAV file's sound as floats for mixing offline, from PCM of 8 to 32 bits or float.
#include "engine/audio/WavSamples.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/WavInfo.h"

namespace engine {

namespace {

// Loads in two passes over the file: WavInfo parses the header first, then Load checks the layout
// and reads the whole data block into memory. Decode turns each packed sample into one float, and
// Load keeps the channel order of the file. Failures return nullopt with the reason in `why`.
constexpr int kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

float Decode(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        return f;
    }
    switch (bits) {
        // Unsigned, with silence at 128: 0 gives -1 and 255 gives about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so the sign lands in bit 31; the shift back
            // down then extends it. FF FF FF becomes -256, then -1.
            const std::int32_t v =
                (p[0] << 8) | (p[1] << 16) | (static_cast<std::int32_t>(p[2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            // Divides as a double because a float cannot hold every 32-bit integer exactly.
            return static_cast<float>(v / 2147483648.0);
        }
    }
}

}  // namespace

std::optional<WavSamples> WavSamples::Load(const std::filesystem::path& file, std::string& why) {
    std::optional<WavInfo> info = WavInfo::ReadFile(file, why);
    if (!info) return std::nullopt;
    // An extensible header names its sample kind in a sub-format we do not read; it is taken as
    // PCM.
    const bool isFloat = info->format == kFloat;
    const int bits = info->bitsPerSample;
    const bool known = (info->format == kPcm || info->format == kExtensible)
                           ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                           : (info->format == kFloat && bits == 32);
    const int bytes = bits / 8;
    // Decoding steps by `bytes` alone, so frames must have no padding: 16-bit stereo needs a
    // blockAlign of 4.
    if (!known || info->blockAlign != bytes * info->channels) {
        why = "its samples are not plain PCM of 8, 16, 24 or 32 bits or 32-bit float (format " +
              std::to_string(info->format) + ", " + std::to_string(bits) + " bits)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> raw(info->dataBytes);
    in.seekg(static_cast<std::streamoff>(info->dataOffset));
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    // A failed open, seek or short read all leave the stream failed, so one check covers them.
    if (!in) {
        why = "its samples cannot be read";
        return std::nullopt;
    }
    WavSamples sound;
    sound.channels = info->channels;
    sound.sampleRate = info->sampleRate;
    const std::size_t count = raw.size() / static_cast<std::size_t>(bytes);
    // Drops an incomplete last frame: 7 stereo samples become 6.
    sound.samples.resize(count - count % static_cast<std::size_t>(info->channels));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = Decode(raw.data() + i * static_cast<std::size_t>(bytes), bits, isFloat);
    return sound;
}

}  // namespace engine
