// An MP4 advert written through ffmpeg: frames piped in, the sound muxed in at the end.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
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
// A frame goes down the pipe on a thread of its own while the game makes the next one: two frame
// buffers take turns, and a frame buffer is only handed out again once its write has ended.
class FfmpegClip {
public:
    FfmpegClip(std::filesystem::path out, glm::ivec2 size, int fps);
    ~FfmpegClip();
    FfmpegClip(const FfmpegClip&) = delete;
    FfmpegClip& operator=(const FfmpegClip&) = delete;

    bool Start();
    // The buffer to fill with the next frame as GL reads it back: rows from the bottom, 4 bytes
    // a pixel (red, green, blue, alpha), so no copy is needed to turn or pack it.
    std::uint8_t* NextFrame() { return frames_[next_].data(); }
    // Sends the filled buffer; false when an earlier frame could not be sent.
    bool Send();
    bool Finish(const std::vector<std::int16_t>& sound, const engine::AudioMixdown& mixer);

private:
    int Reap();
    bool WriteAll(const std::uint8_t* data, std::size_t length);
    bool WaitForWrite();

    std::filesystem::path out_, video_, sound_, muxed_;
    glm::ivec2 size_;
    int fps_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::array<std::vector<std::uint8_t>, 2> frames_;
    int next_ = 0;
    std::future<bool> writing_;
};
