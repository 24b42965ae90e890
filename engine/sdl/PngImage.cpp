// Reading PNG files through SDL_image.
#include "engine/sdl/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine::sdl {

// Turns an image file into a packed RGBA buffer that owns its bytes and looks up single pixels in
// it, with a failed read reported on stderr.
Rgba PngImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::optional<PngImage> ReadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    // RGBA32 fixes the order of the bytes in memory on any endianness, so p[0] is red in PixelAt.
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::fprintf(stderr, "cannot read the picture %s: %s\n", file.string().c_str(),
                     SDL_GetError());
        return std::nullopt;
    }
    PngImage image{rgba->w, rgba->h,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // SDL may pad a surface's rows, so the source steps by pitch and the copy by row; one block
    // copy would skew a padded picture.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + y * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::sdl
