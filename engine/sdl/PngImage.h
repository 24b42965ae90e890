// A PNG file read back as 8-bit pixels, for the tools and tests that look at frames written out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/sdl/Rgba.h"

namespace engine::sdl {

// The picture of a PNG file in the layout OffscreenTarget reads back: rows from the TOP, four
// bytes a pixel (red, green, blue, alpha), whatever the file's own format.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The pixel at column x and row y from the top; a point outside reads as all zero.
    Rgba PixelAt(int x, int y) const;
};

// None when the file cannot be read or is not an image (the reason on stderr).
std::optional<PngImage> ReadPng(const std::filesystem::path& file);

}  // namespace engine::sdl
