// What a WAV file's header says about its sound, read without trusting unchecked sizes.
#include "engine/audio/WavInfo.h"

#include <array>
#include <fstream>
#include <istream>

namespace engine {

namespace {

// Works out a WAV file's format and duration from its chunk headers, without reading the samples.
// Read checks the RIFF/WAVE mark, WalkChunks goes from chunk to chunk until it has both "fmt " and
// "data", in either order, and ComputeDuration turns the data size into seconds. A Chunks value
// carries the findings between these steps. A step that fails puts the reason in `why`, and Read
// then returns nullopt.
constexpr int kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    // The top byte is made unsigned before the shift, because 128 or more shifted as an int would
    // reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

template <std::size_t N>
bool ReadBytes(std::istream& in, std::array<unsigned char, N>& into) {
    in.read(reinterpret_cast<char*>(into.data()), N);
    // A short read leaves part of the array unfilled, so only a full count of N bytes is a
    // success.
    return static_cast<std::size_t>(in.gcount()) == N;
}

struct Chunks {
    bool haveFormat = false;
    bool haveData = false;
    WavInfo info;
    int blockAlign = 0;
    std::uint32_t byteRate = 0;
};

bool ReadFormat(std::istream& in, std::uint32_t size, Chunks& chunks, std::string& why) {
    std::array<unsigned char, 16> f{};
    if (size < f.size() || !ReadBytes(in, f)) {
        why = "its \"fmt \" chunk is too short";
        return false;
    }
    chunks.info.format = static_cast<int>(U16(f.data()));
    chunks.info.channels = static_cast<int>(U16(&f[2]));
    chunks.info.sampleRate = static_cast<int>(U32(&f[4]));
    chunks.byteRate = U32(&f[8]);
    chunks.blockAlign = static_cast<int>(U16(&f[12]));
    chunks.info.bitsPerSample = static_cast<int>(U16(&f[14]));
    chunks.haveFormat = true;
    // Skips what a longer chunk holds beyond the 16 bytes read, such as 24 of 40. Otherwise the
    // walk would take those bytes for the next chunk's header.
    in.seekg(static_cast<std::streamoff>(size - f.size()), std::ios::cur);
    return true;
}

bool WalkChunks(std::istream& in, std::uint64_t fileSize, Chunks& chunks, std::string& why) {
    std::array<unsigned char, 8> header{};
    // The walk ends once both chunks are known, so chunks after them are not checked. Fewer than 8
    // bytes left ends it too.
    while (!(chunks.haveFormat && chunks.haveData) && ReadBytes(in, header)) {
        const std::string id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = U32(&header[4]);
        const auto start = static_cast<std::uint64_t>(in.tellg());
        // The sum is made in 64 bits, so a declared size near 4 GiB cannot wrap around and pass
        // the check.
        if (start + size > fileSize) {
            why = "its \"" + id + "\" chunk runs past the end of the file (" +
                  std::to_string(size) + " bytes declared, " + std::to_string(fileSize - start) +
                  " left)";
            return false;
        }
        if (id == "fmt ") {
            if (!ReadFormat(in, size, chunks, why)) return false;
        } else {
            if (id == "data") {
                chunks.info.dataBytes = size;
                chunks.info.dataOffset = start;
                chunks.haveData = true;
            }
            in.seekg(static_cast<std::streamoff>(size), std::ios::cur);
        }
        if (size % 2 == 1) in.seekg(1, std::ios::cur);  // chunks are padded to an even size
        if (!in) in.clear();
    }
    if (!chunks.haveFormat) why = "it has no \"fmt \" chunk";
    else if (!chunks.haveData) why = "it has no \"data\" chunk";
    return chunks.haveFormat && chunks.haveData;
}

bool ComputeDuration(Chunks& chunks, std::string& why) {
    WavInfo& info = chunks.info;
    // Zero would make the division below meaningless, and a rate too large for an int has turned
    // negative by now, so both are refused.
    if (info.channels <= 0 || info.sampleRate <= 0) {
        why = "its format gives " + std::to_string(info.channels) + " channels at " +
              std::to_string(info.sampleRate) + " samples per second";
        return false;
    }
    const bool plain = info.format == kPcm || info.format == kFloat || info.format == kExtensible;
    // Only whole frames count: 192002 bytes at 4 per frame are 48000 frames, or 1 second at 48000
    // Hz.
    if (plain && chunks.blockAlign > 0) {
        const auto frames = info.dataBytes / static_cast<std::uint64_t>(chunks.blockAlign);
        info.duration = static_cast<double>(frames) / info.sampleRate;
    } else if (chunks.byteRate > 0) {
        // Without a usable frame size, the header's byte rate gives the length: 32000 bytes at
        // 16000 per second last 2 seconds.
        info.duration = static_cast<double>(info.dataBytes) / chunks.byteRate;
    } else {
        why = "its format gives no size per sample (block align and byte rate are 0)";
        return false;
    }
    return true;
}

}  // namespace

std::optional<WavInfo> WavInfo::Read(std::istream& in, std::string& why) {
    in.seekg(0, std::ios::end);
    // The real size is measured first because chunk sizes are checked against it; a stream that
    // cannot tell its position gives -1 and is refused.
    const auto end = in.tellg();
    in.seekg(0, std::ios::beg);
    if (end < 0 || !in) {
        why = "it cannot be read";
        return std::nullopt;
    }
    std::array<unsigned char, 12> riff{};
    if (!ReadBytes(in, riff) ||
        std::string(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(riff.data()) + 8, 4) != "WAVE") {
        why = "it is not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    Chunks chunks;
    if (!WalkChunks(in, static_cast<std::uint64_t>(end), chunks, why) ||
        !ComputeDuration(chunks, why))
        return std::nullopt;
    chunks.info.blockAlign = chunks.blockAlign;
    return chunks.info;
}

std::optional<WavInfo> WavInfo::ReadFile(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    return Read(in, why);
}

}  // namespace engine
