// PNG pictures as GL textures, loaded on first use with their colour premultiplied by alpha.
#include "engine/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include <GLES3/gl3.h>

#include "engine/sdl/MipChain.h"
#include "engine/sdl/Picture.h"

namespace engine::sdl {
namespace {

// A picture whose colour is already multiplied by its alpha, with its mipmaps.
GLuint Upload(Picture picture) {
    // Creates, fills and configures one texture and hands its name to the caller, who must delete
    // it. It stays bound to the active texture unit on return.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // RGBA rows are a multiple of four bytes at any width, so this alignment adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::vector<Picture> chain = MipChain(std::move(picture));
    // The minifying filter below reads mipmaps and no maximum level is set, so GL needs the chain
    // to run down to 1 by 1. Otherwise the texture is incomplete and samples as black.
    for (std::size_t level = 0; level < chain.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, chain[level].width,
                     chain[level].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, chain[level].pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The default wrap mode repeats, which would blend the opposite edge into a filtered border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Its colour multiplied by its alpha, or white in place of its colour.
Picture Premultiplied(Picture picture, bool white) {
    std::uint8_t* end = picture.pixels.data() + picture.pixels.size();
    for (std::uint8_t* p = picture.pixels.data(); p != end; p += 4) {
        const unsigned a = p[3];
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 = 100.
        // In white, each channel comes out equal to the alpha.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(((white ? 255u : p[c]) * a + 127) / 255);
    }
    return picture;
}

Picture SoftDotPicture(int size) {
    Picture out{size, size, {}};
    out.pixels.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Takes the texel's centre to the range -1 to 1, so the spot is symmetric: with 32
            // texels, columns 15 and 16 give -0.03125 and 0.03125.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Solid in the middle, fading over the outer half.
            const float a = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
            // Smoothstep rounds off the linear fade. At r = 0.75, a is 0.5 and v is 128; from r =
            // 1 outward, corners included, v is 0.
            const auto v = static_cast<std::uint8_t>(std::lround(a * a * (3 - 2 * a) * 255.0f));
            std::uint8_t* p = out.pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            // The same value in all four channels is white already multiplied by its alpha, so
            // this picture skips Premultiplied.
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
        // GL ignores texture name 0, so failed pictures and silhouettes that were not made need no
        // check.
        glDeleteTextures(1, &entry.normal.texture);
        glDeleteTextures(1, &entry.silhouette.texture);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
}

TextureInfo TextureCache::Make(const std::string& file, bool silhouette) {
    std::string why;
    std::optional<Picture> picture = Picture::Load(file, why);
    if (!picture) {
        failures_.push_back(why);
        return {};
    }
    // The sizes are read first because the next line moves the picture away.
    const int width = picture->width, height = picture->height;
    return {Upload(Premultiplied(std::move(*picture), silhouette)), width, height};
}

TextureCache::Entry& TextureCache::Load(const std::filesystem::path& path, bool silhouette) {
    const std::string key = path.string();
    // The entry stays in the map even when loading fails, so a bad file is not read again on every
    // Get. References handed out stay valid as the map grows, since unordered_map does not move
    // its elements.
    auto [at, added] = entries_.try_emplace(key);
    Entry& entry = at->second;
    if (added) entry.normal = Make(key, false);
    // Reads the file a second time, as the pixels are not kept after upload. A file whose normal
    // picture failed is not tried again here.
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
