// Text laid out in one font and size as glyphs from an atlas, with wrapped lines, cached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace engine::sdl {

// One glyph of a laid-out label: its rectangle in pixels from the label's top-left, and where
// its picture lies in the atlas (texture coordinates).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// A line or paragraph of text laid out in one font and size: white glyphs from the atlas (tint
// them with the vertex colour), `width` x `height` pixels in all.
struct TextLabel {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    std::vector<GlyphQuad> glyphs;
};

// TrueType fonts drawn from one glyph atlas: a GL texture of coverage into which SDL_ttf
// rasterises each glyph once per font and pixel size, packed in shelves. Fonts are opened once
// per file and size; a label's layout is made once per font, size, wrap width and text, and
// dropped after it has gone unused for a few seconds of frames. Should the atlas fill up, it is
// emptied and refilled with what is asked for from then on. A font that does not open is listed
// once in takeFailures() and its labels come out empty; an empty path means the default font.
// Needs a current GL context for its whole life. Not copyable.
class FontCache {
public:
    explicit FontCache(const std::filesystem::path& defaultFont);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The label, with no glyphs for empty text or an unusable font. `pixels` is the font's
    // size; `wrapWidth` (0: none) breaks lines at spaces so that none is wider than that many
    // pixels where a break can help; "\n" always breaks a line.
    const TextLabel& Label(const std::filesystem::path& font, int pixels, const std::string& text,
                           int wrapWidth = 0);
    // The font size for text `pixels` high, in the range the cache makes labels in.
    static int QuantizedPixels(float pixels);
    // Call once per frame: forgets labels that were not asked for lately.
    void EndFrame();
    std::vector<std::string> takeFailures();

    std::size_t labelCount() const { return labels_.size(); }

private:
    struct Glyph {
        int cellX = 0;  // the cell's left edge from the pen position
        int width = 0, height = 0;
        int advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct CachedLabel {
        TextLabel label;
        std::uint64_t lastUsed = 0;
    };
    _TTF_Font* Font(const std::string& path, int pixels);
    const Glyph& GlyphOf(_TTF_Font* font, const std::string& path, int pixels,
                         std::uint32_t codepoint);
    bool Pack(int width, int height, int& x, int& y);
    void ResetAtlas();
    void LayOut(_TTF_Font* font, const std::string& path, int pixels, const std::string& text,
                int wrapWidth, TextLabel& out);

    std::string defaultFont_;
    bool ttfStarted_ = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, std::uint32_t>, Glyph> glyphs_;
    std::unordered_map<std::string, CachedLabel> labels_;
    std::vector<std::string> failures_;
    std::vector<std::string> failedFonts_;
    std::uint64_t frame_ = 0;
    unsigned atlas_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool atlasFull_ = false;
};

}  // namespace engine::sdl
