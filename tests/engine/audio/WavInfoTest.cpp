// Tests of reading WAV headers: durations past odd chunks, and broken files named.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/audio/WavInfo.h"

namespace {

// Little-endian, as WAV requires: 1000 (0x3E8) becomes the bytes E8 03 00 00.
std::string U32(std::uint32_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
            static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
}
std::string U16(std::uint16_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

// A RIFF chunk: id, size, body, and a zero pad byte after an odd body, which the size does not
// count. UINT32_MAX stands for the body's true size; another value makes the chunk lie about its
// length.
std::string Chunk(const std::string& id, const std::string& body,
                  std::uint32_t declared = UINT32_MAX) {
    const std::uint32_t size =
        declared == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declared;
    return id + U32(size) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// 16-bit stereo PCM at 1000 frames per second.
std::string Format(std::uint16_t channels = 2, std::uint32_t rate = 1000) {
    // The 16 bytes of a PCM format chunk, in file order. By default that is 4000 bytes per second
    // and 4 bytes per frame.
    return U16(1) + U16(channels) + U32(rate) + U32(rate * channels * 2) +
           U16(static_cast<std::uint16_t>(channels * 2)) + U16(16);
}

std::string Riff(const std::string& chunks) {
    // The size counts "WAVE" and the chunks, but not the 8 bytes before it.
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::optional<engine::WavInfo> Read(const std::string& bytes, std::string& why) {
    std::istringstream in(bytes);
    return engine::WavInfo::Read(in, why);
}

TEST(WavInfoTest, TheDurationComesFromTheFormatAndDataChunksWhateverLiesBetween) {
    std::string why;
    // 500 frames of 4 bytes behind an odd-sized chunk that must be skipped with its pad byte.
    auto info = Read(Riff(Chunk("fmt ", Format()) + Chunk("LIST", "odd") +
                          Chunk("data", std::string(2000, '\0'))),
                     why);
    ASSERT_TRUE(info) << why;
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, 1000);
    EXPECT_EQ(info->dataBytes, 2000u);
    // 2000 bytes / 4 per frame / 1000 frames per second.
    EXPECT_DOUBLE_EQ(info->duration, 0.5);
}

TEST(WavInfoTest, ABrokenFileSaysWhatIsWrong) {
    const std::string data = Chunk("data", std::string(8, '\0'));
    // Each input is paired with a fragment its message must contain. The short format chunk keeps
    // 12 of 16 bytes, losing frame size and bit depth; zero channels would make a frame 0 bytes
    // long, leaving no way to work out a duration.
    const struct {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"", "not a WAV file"},
        {"RIFF" + U32(4) + "AVI ", "not a WAV file"},
        {Riff(data), "no \"fmt \" chunk"},
        {Riff(Chunk("fmt ", Format())), "no \"data\" chunk"},
        {Riff(Chunk("fmt ", Format().substr(0, 12)) + data), "\"fmt \" chunk is too short"},
        {Riff(Chunk("fmt ", Format()) + Chunk("data", std::string(8, '\0'), 1u << 30)),
         "\"data\" chunk runs past the end of the file (1073741824 bytes declared, 8 left)"},
        {Riff(Chunk("fmt ", Format(0)) + data), "0 channels"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(Read(c.bytes, why)) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
