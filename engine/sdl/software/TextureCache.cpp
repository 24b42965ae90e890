/*
 * Loads pictures once per path, each as a normal texture and a white silhouette, and makes copies
 * stretched to requested sizes. Load keeps the pixels in memory beside the textures, because Sized
 * stretches from those pixels on the CPU. Sized copies carry the frame of their last use, and
 * EndFrame drops the stale ones. Loaded pictures stay until the destructor, which needs the
 * renderer to be alive still.
 */
#include "engine/sdl/software/TextureCache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl::software {
namespace {

// The surface stays the caller's to free. On failure the info keeps its null texture, which
// callers test for.
TextureInfo MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    TextureInfo info;
    info.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!info.texture) return info;
    SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    info.width = surface->w;
    info.height = surface->h;
    return info;
}

// Expects four bytes per pixel with alpha last, and leaves alpha alone so the shape survives.
// Fully transparent pixels turn white as well, so linear filtering does not pull dark colour in at
// the edges.
void Whiten(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* p = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) p[0] = p[1] = p[2] = 255;
    }
    SDL_UnlockSurface(rgba);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : sized_)
        if (entry.info.texture) SDL_DestroyTexture(entry.info.texture);
    for (auto& [path, entry] : entries_) {
        if (entry.normal.texture) SDL_DestroyTexture(entry.normal.texture);
        if (entry.silhouette.texture) SDL_DestroyTexture(entry.silhouette.texture);
        // SDL accepts a null surface here, so entries that failed to load need no check.
        SDL_FreeSurface(entry.normalPixels);
        SDL_FreeSurface(entry.silhouettePixels);
    }
}

TextureCache::Entry& TextureCache::Load(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // The entry exists before loading starts, so a picture that fails is remembered as empty and
    // neither read nor reported again.
    Entry& entry = entries_[key];
    SDL_Surface* loaded = IMG_Load(key.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // Null after either a failed read or a failed conversion; both end in the same message.
    if (!rgba) {
        failures_.push_back("cannot load the picture " + key + ": " + SDL_GetError());
        return entry;
    }
    entry.normal = MakeTexture(renderer_, rgba);
    entry.normalPixels = rgba;
    entry.silhouettePixels = SDL_DuplicateSurface(rgba);
    if (entry.silhouettePixels) {
        Whiten(entry.silhouettePixels);
        entry.silhouette = MakeTexture(renderer_, entry.silhouettePixels);
    }
    if (!entry.normal.texture) failures_.push_back("cannot make a texture of " + key + ": " + SDL_GetError());
    return entry;
}

const TextureInfo& TextureCache::Sized(const std::filesystem::path& path, bool silhouette, int width, int height,
                                       bool sliced) {
    static const TextureInfo none;
    Entry& source = Load(path);
    SDL_Surface* pixels = silhouette ? source.silhouettePixels : source.normalPixels;
    if (!pixels || width <= 0 || height <= 0) return none;
    // Each variant has its own key: a sliced silhouette of a.png at 120 by 40 is
    // "a.png|s|120x40|9".
    const std::string key = path.string() + (silhouette ? "|s|" : "|n|") + std::to_string(width) + "x" +
                            std::to_string(height) + (sliced ? "|9" : "|1");
    auto [it, made] = sized_.try_emplace(key);
    it->second.lastUsed = frame_;
    // A copy that could not be made is also found here, and stays empty until EndFrame drops it.
    if (!made) return it->second.info;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return it->second.info;
    const int w = pixels->w, h = pixels->h;
    // Corners take a quarter of the shorter side: a 64 by 32 picture has corners of 8, and at 200
    // by 40 they become 10. The columns 0, 8, 56, 64 then map to 0, 10, 190, 200, so only the
    // parts between the corners stretch unevenly.
    const int srcCorner = sliced ? std::min(w, h) / 4 : 0;
    const int dstCorner = sliced ? std::min(width, height) / 4 : 0;
    const int sx[4] = {0, srcCorner, w - srcCorner, w}, sy[4] = {0, srcCorner, h - srcCorner, h};
    const int dx[4] = {0, dstCorner, width - dstCorner, width}, dy[4] = {0, dstCorner, height - dstCorner, height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect from{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Without slicing the corners are 0, which leaves the middle cell as the only one with
            // any area, and it stretches the whole picture.
            if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) SDL_SoftStretchLinear(pixels, &from, out, &to);
        }
    }
    it->second.info = MakeTexture(renderer_, out);
    SDL_FreeSurface(out);
    return it->second.info;
}

void TextureCache::EndFrame() {
    constexpr std::uint64_t kKeepUnusedFrames = 240;
    // The sweep runs on every 60th frame, so a copy may outlive the limit by up to 60 frames.
    if (++frame_ % 60 != 0) return;
    for (auto it = sized_.begin(); it != sized_.end();) {
        if (frame_ - it->second.lastUsed > kKeepUnusedFrames) {
            if (it->second.info.texture) SDL_DestroyTexture(it->second.info.texture);
            it = sized_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> TextureCache::takeFailures() {
    std::vector<std::string> out;
    // Swapping hands over the messages and leaves the list empty, so each is returned once.
    out.swap(failures_);
    return out;
}

}  // namespace engine::sdl::software
