// PNG pictures as GL textures, loaded on first use with their colour premultiplied by alpha.
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <GLES3/gl3.h>

namespace engine::sdl {
namespace {

// RGBA rows with their colour already multiplied by alpha.
GLuint Upload(const std::uint8_t* rgba, int width, int height, bool mipmapped) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

std::vector<std::uint8_t> Premultiplied(const SDL_Surface* rgba, bool white) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    std::uint8_t* to = out.data();
    for (int y = 0; y < rgba->h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(rgba->pixels) +
                           static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, from += 4, to += 4) {
            const unsigned a = from[3];
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<std::uint8_t>(((white ? 255u : from[c]) * a + 127) / 255);
            to[3] = from[3];
        }
    }
    return out;
}

std::vector<std::uint8_t> SoftDotPixels(int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Solid in the middle, fading over the outer half.
            const float a = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
            const auto v = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255.0f));
            std::uint8_t* p = out.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return out;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(white, 1, 1, false);
    constexpr int kDot = 32;
    softDot_ = Upload(SoftDotPixels(kDot).data(), kDot, kDot, true);
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : entries_) {
        glDeleteTextures(1, &entry.normal.texture);
        glDeleteTextures(1, &entry.silhouette.texture);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
}

TextureCache::Entry& TextureCache::Load(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry& entry = entries_[key];
    SDL_Surface* loaded = IMG_Load(key.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        failures_.push_back("cannot load the picture " + key + ": " + SDL_GetError());
        return entry;
    }
    entry.normal = {Upload(Premultiplied(rgba, false).data(), rgba->w, rgba->h, true), rgba->w,
                    rgba->h};
    entry.silhouette = {Upload(Premultiplied(rgba, true).data(), rgba->w, rgba->h, true), rgba->w,
                        rgba->h};
    SDL_FreeSurface(rgba);
    return entry;
}

std::vector<std::string> TextureCache::takeFailures() {
    std::vector<std::string> out;
    out.swap(failures_);
    return out;
}

}  // namespace engine::sdl
