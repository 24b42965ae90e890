// PNG pictures as GL textures, loaded on first use with their colour premultiplied by alpha.
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <GLES3/gl3.h>

#include "engine/sdl/MipChain.h"

namespace engine::sdl {
namespace {

// A picture whose colour is already multiplied by its alpha, with its mipmaps.
GLuint Upload(MipLevel picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::vector<MipLevel> chain = MipChain(std::move(picture));
    for (std::size_t level = 0; level < chain.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, chain[level].width,
                     chain[level].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, chain[level].pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

MipLevel Premultiplied(const SDL_Surface* rgba, bool white) {
    MipLevel out{rgba->w, rgba->h, {}};
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    std::uint8_t* to = out.pixels.data();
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

MipLevel SoftDotPicture(int size) {
    MipLevel out{size, size, {}};
    out.pixels.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Solid in the middle, fading over the outer half.
            const float a = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
            const auto v = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255.0f));
            std::uint8_t* p = out.pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return out;
}

}  // namespace

TextureCache::TextureCache() {
    white_ = Upload({1, 1, {255, 255, 255, 255}});
    constexpr int kDot = 32;
    softDot_ = Upload(SoftDotPicture(kDot));
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : entries_) {
        glDeleteTextures(1, &entry.normal.texture);
        glDeleteTextures(1, &entry.silhouette.texture);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
}

TextureInfo TextureCache::Make(const std::string& file, bool silhouette) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        failures_.push_back("cannot load the picture " + file + ": " + SDL_GetError());
        return {};
    }
    const TextureInfo made{Upload(Premultiplied(rgba, silhouette)), rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return made;
}

TextureCache::Entry& TextureCache::Load(const std::filesystem::path& path, bool silhouette) {
    const std::string key = path.string();
    auto [at, added] = entries_.try_emplace(key);
    Entry& entry = at->second;
    if (added) entry.normal = Make(key, false);
    if (silhouette && !entry.silhouette.texture && entry.normal.texture)
        entry.silhouette = Make(key, true);
    return entry;
}

std::vector<std::string> TextureCache::takeFailures() {
    std::vector<std::string> out;
    out.swap(failures_);
    return out;
}

}  // namespace engine::sdl
