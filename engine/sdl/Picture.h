// A picture in memory as 8-bit pixels: loaded from a file, made smaller, uploaded or looked at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/Rgba.h"

namespace engine::sdl {

// A picture of width x height pixels, four bytes a pixel (red, green, blue, alpha), rows from the
// TOP as a file and OffscreenTarget hold them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The picture of an image file (PNG, or any format SDL_image reads), whatever the file's own
    // format; none when it cannot be read or is no image, with `why` naming the file and the
    // reason.
    static std::optional<Picture> Load(const std::filesystem::path& file, std::string& why);

    // The pixel at column x and row y from the top; a point outside reads as all zero.
    Rgba PixelAt(int x, int y) const;
};

}  // namespace engine::sdl
