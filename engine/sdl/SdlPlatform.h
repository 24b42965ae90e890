// SDL started for a windowed run: video, events, game controllers and, when possible, audio.
#pragma once

#include <memory>
#include <string>

namespace engine::sdl {

// SDL started for a windowed run: video, events and game controllers, plus audio when a device
// can be had (a machine with no sound still plays, silently, and the sound library's own complaints
// are kept off the terminal: the game says once that there is no sound). Only one may exist at a
// time; SDL is shut down when it goes. SDL turns Ctrl+C and SIGTERM into a quit request, which the
// window's event pump reports like a close of the window.
class SdlPlatform {
public:
    // The started platform, or none with `error` saying why (typically: no display to open a
    // window on).
    static std::unique_ptr<SdlPlatform> Start(std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool audioAvailable() const { return audio_; }
    // Why there is no audio, when there is none.
    const std::string& audioError() const { return audioError_; }

private:
    SdlPlatform() = default;

    bool audio_ = false;
    std::string audioError_;
};

}  // namespace engine::sdl
