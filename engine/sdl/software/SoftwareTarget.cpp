/*
 * Pairs a memory surface with a software renderer that draws into it. PixelAt and SavePng read
 * that surface directly instead of asking the renderer.
 */
#include "engine/sdl/software/SoftwareTarget.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl::software {

SoftwareTarget::SoftwareTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("offscreen target: size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " must be positive");
    }
    // This format puts the bytes in the order red, green, blue, alpha on any machine, which
    // PixelAt relies on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        throw std::runtime_error(std::string("offscreen target: cannot make a surface: ") + SDL_GetError());
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface has to be freed
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("offscreen target: cannot make a software renderer: ") + SDL_GetError());
    }
}

// The renderer goes first because it draws into the surface.
SoftwareTarget::~SoftwareTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Rgba SoftwareTarget::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are pitch bytes apart, which may exceed width times 4. With a pitch of 400, the pixel
    // at x 3, y 2 starts at byte 812.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareTarget::SavePng(const std::filesystem::path& path) const {
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl::software
