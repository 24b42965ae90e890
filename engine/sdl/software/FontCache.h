#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/software/TextureCache.h"

struct SDL_Renderer;
struct _TTF_Font;

namespace engine::sdl::software {

// TrueType fonts and the white pictures of the labels drawn with them, for one renderer (tint
// them with the texture colour). Fonts are opened once per file and pixel size; a label's picture
// is made once per font, size, wrap width and text, and dropped after it has gone unused for a
// few seconds of frames. A font that does not open is listed once in takeFailures() and its
// labels come out empty; an empty path means the default font.
class FontCache {
public:
    FontCache(SDL_Renderer* renderer, std::filesystem::path defaultFont);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The label's picture, or a null texture for empty text or an unusable font. `pixels` is the
    // font's size; `wrapWidth` (0: none) breaks lines wider than that many pixels; "\n" always
    // breaks a line.
    const TextureInfo& Label(const std::filesystem::path& font, int pixels, const std::string& text, int wrapWidth = 0);
    // The font size for text `pixels` high, in the range the cache makes labels in.
    static int QuantizedPixels(float pixels);
    // Call once per frame: forgets labels that were not asked for lately.
    void EndFrame();
    std::vector<std::string> takeFailures();

    std::size_t labelCount() const { return labels_.size(); }

private:
    struct CachedLabel {
        TextureInfo info;
        std::uint64_t lastUsed = 0;
    };
    _TTF_Font* Font(const std::string& path, int pixels);

    SDL_Renderer* renderer_;
    std::string defaultFont_;
    bool ttfStarted_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedLabel> labels_;
    std::vector<std::string> failures_;
    std::vector<std::string> failedFonts_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl::software
