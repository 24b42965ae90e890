#pragma once

#include <cstdint>
#include <filesystem>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

// One pixel as stored: 8-bit red, green, blue, alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A software SDL renderer drawing into an RGBA surface of width x height pixels in memory: no
// display needed (frame capture, tests, benchmarks). Throws std::runtime_error when the surface
// or renderer cannot be made, or for a size of zero or less. Not copyable.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel at column x and row y counted from the TOP of the image (as in the PNG); a
    // point outside reads as all zero.
    Rgba PixelAt(int x, int y) const;
    // Writes the current picture as a PNG; false (with SDL's reason on stderr) when it cannot.
    bool SavePng(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::sdl
