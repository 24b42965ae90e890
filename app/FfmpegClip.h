#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class AudioMixdown;
}

// An MP4 advert written through Debian's ffmpeg: raw RGBA frames are piped into an ffmpeg child
// that encodes them as H.264 (yuv420p) into a temporary file; at the end the recording's sound is
// written as a WAV beside it and a second ffmpeg muxes the two (the video copied, the sound in
// AAC). Only the muxed file is renamed over the target, once every step has succeeded; whatever
// happens, the temporary files are gone when the clip is destroyed, so a failed run leaves no
// half-written clip and an older clip of that name stands. Failures print why on stderr.
class FfmpegClip {
public:
    FfmpegClip(std::filesystem::path out, glm::ivec2 size, int fps);
    ~FfmpegClip();
    FfmpegClip(const FfmpegClip&) = delete;
    FfmpegClip& operator=(const FfmpegClip&) = delete;

    bool Start();
    // One frame, rows from the top, 4 bytes a pixel (alpha ignored).
    bool Write(const std::uint8_t* rgba);
    bool Finish(const std::vector<std::int16_t>& sound, const engine::AudioMixdown& mixer);

private:
    int Reap();
    bool WriteAll(const std::uint8_t* data, std::size_t length);

    std::filesystem::path out_, video_, sound_, muxed_;
    glm::ivec2 size_;
    int fps_;
    pid_t pid_ = -1;
    int pipe_ = -1;
};
