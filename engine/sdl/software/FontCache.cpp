/*
 * Turns text into white textures and keeps them for reuse. Label builds a key from everything that
 * shapes the picture, and on a miss gets a font through Font, renders a surface and uploads it.
 * EndFrame advances the frame counter that Label stamps on each use, and drops labels whose stamp
 * has grown old. Failures gather in a list until takeFailures empties it.
 */
#include "engine/sdl/software/FontCache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine::sdl::software {
namespace {

// Checked on every 60th frame, so a label goes 241 to 300 frames after its last use: one last used
// in frame 10 is dropped at frame 300.
constexpr std::uint64_t kKeepUnusedFrames = 240;

}  // namespace

FontCache::FontCache(SDL_Renderer* renderer, std::filesystem::path defaultFont)
    : renderer_(renderer), defaultFont_(defaultFont.string()) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) failures_.push_back(std::string("cannot start the font library: ") + TTF_GetError());
}

// Fonts must be closed before the library shuts down, and the renderer must still exist while its
// textures are destroyed.
FontCache::~FontCache() {
    for (auto& [key, label] : labels_)
        if (label.info.texture) SDL_DestroyTexture(label.info.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontCache::Font(const std::string& path, int pixels) {
    const auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ttfStarted_ ? TTF_OpenFont(path.c_str(), pixels) : nullptr;
    // A failed font is stored as null for its size, so that size is not tried again. Another size
    // is tried, but the path is reported just once.
    if (!font && std::find(failedFonts_.begin(), failedFonts_.end(), path) == failedFonts_.end()) {
        failedFonts_.push_back(path);
        failures_.push_back("cannot open the font " + path + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

const TextureInfo& FontCache::Label(const std::filesystem::path& fontPath, int pixels, const std::string& text,
                                    int wrapWidth) {
    static const TextureInfo none;
    if (text.empty() || pixels <= 0) return none;
    const std::string path = fontPath.empty() ? defaultFont_ : fontPath.string();
    std::string key = path;
    // The separators keep keys apart: without them, size 12 with wrap width 0 and size 1 with wrap
    // width 20 would both read "120".
    key += '\x1f';
    key += std::to_string(pixels);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += text;
    auto [it, made] = labels_.try_emplace(std::move(key));
    CachedLabel& label = it->second;
    label.lastUsed = frame_;
    // A label that could not be made stays cached as empty too, so it is not rendered anew on each
    // request.
    if (!made) return label.info;
    TTF_Font* font = Font(path, pixels);
    if (!font) return label.info;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return label.info;
    label.info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (label.info.texture) {
        SDL_SetTextureBlendMode(label.info.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(label.info.texture, SDL_ScaleModeLinear);
        label.info.width = surface->w;
        label.info.height = surface->h;
    }
    SDL_FreeSurface(surface);
    return label.info;
}

int FontCache::QuantizedPixels(float pixels) {
    // Rounds to the nearest whole size, then limits it: 12.6 becomes 13, 2 becomes 4 and 300
    // becomes 256.
    return std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
}

void FontCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepUnusedFrames) {
            if (it->second.info.texture) SDL_DestroyTexture(it->second.info.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> FontCache::takeFailures() {
    std::vector<std::string> out;
    out.swap(failures_);
    return out;
}

}  // namespace engine::sdl::software
