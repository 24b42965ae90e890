// A picture in memory, read from image files through SDL_image.
#include "engine/sdl/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine::sdl {

// Decodes an image file through SDL into a surface of RGBA bytes, then copies it into a vector
// without row padding, which PixelAt indexes by width alone.
std::optional<Picture> Picture::Load(const std::filesystem::path& file, std::string& why) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Freeing null does nothing, so a failed load and a failed conversion both reach the one check
    // below.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = "cannot load the picture " + file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    Picture picture{rgba->w, rgba->h,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.pixels.data() + y * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return picture;
}

Rgba Picture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // In a picture 10 wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine::sdl
