#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/sdl/OffscreenTarget.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl::software {

using engine::sdl::Rgba;

// The SDL software renderer drawing into an RGBA surface of width x height pixels in memory,
// kept to measure the GL renderer against until it goes. Throws std::runtime_error when the surface
// or renderer cannot be made, or for a size of zero or less. Not copyable.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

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

}  // namespace engine::sdl::software
