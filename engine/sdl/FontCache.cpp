// Text laid out in one font and size as glyphs from an atlas, with wrapped lines, cached.
#include "engine/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <GLES3/gl3.h>

namespace engine::sdl {
namespace {

// Turns text into textured quads: Label looks for a finished layout under a key and, on a miss,
// opens the font, lets LayOut place the glyphs and stores the result. LayOut gets its glyphs from
// GlyphOf, which rasterises new ones into space that Pack hands out in the shared atlas texture. A
// full atlas is only flagged down there; Label sees the flag, empties the atlas and lays the text
// out again. EndFrame advances the frame count by which unused labels age.
constexpr std::uint64_t kKeepUnusedFrames = 240;
constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;  // between glyphs, so that filtering never reaches a neighbour

// The next code point of UTF-8 text from `at`, which moves past it; U+FFFD for a broken byte.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& at) {
    // Unsigned, since a plain char may be signed and bytes from 0x80 up would then fail the range
    // tests below.
    const auto lead = static_cast<unsigned char>(text[at++]);
    int more = lead < 0x80           ? 0
               : (lead >> 5) == 0x6  ? 1
               : (lead >> 4) == 0xE  ? 2
               : (lead >> 3) == 0x1E ? 3
                                     : -1;
    if (more < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
    std::uint32_t code = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0; --more) {
        // The offending byte is not consumed, so the next call reads it as a lead byte and
        // decoding picks up again there.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

}  // namespace

FontCache::FontCache(const std::filesystem::path& defaultFont)
    : defaultFont_(defaultFont.string()) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        failures_.push_back(std::string("cannot start the font library: ") + TTF_GetError());
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage read as white with that alpha, colour multiplied by alpha like every texture here.
    for (GLenum channel :
         {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    // The storage allocated above has undefined contents until this fills it with zeros.
    ResetAtlas();
}

FontCache::~FontCache() {
    glDeleteTextures(1, &atlas_);
    // Fonts that failed to open are kept as null entries; the others must be closed before
    // TTF_Quit.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

// Glyphs and labels both hold atlas coordinates, so they go together with the pixels; references
// to either are dead afterwards. Open fonts are kept, so a TTF_Font pointer in hand stays good.
void FontCache::ResetAtlas() {
    glyphs_.clear();
    labels_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    atlasFull_ = false;
    const std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    empty.data());
}

TTF_Font* FontCache::Font(const std::string& path, int pixels) {
    const auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ttfStarted_ ? TTF_OpenFont(path.c_str(), pixels) : nullptr;
    // Failures are remembered by path alone, so a bad file asked for in several sizes is reported
    // once.
    if (!font && std::find(failedFonts_.begin(), failedFonts_.end(), path) == failedFonts_.end()) {
        failedFonts_.push_back(path);
        failures_.push_back("cannot open the font " + path + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null is stored too, which keeps a bad font from being opened again at each request.
    fonts_[key] = font;
    return font;
}

// Fills a shelf from left to right, then starts another below its tallest glyph. At shelfX_ 2040,
// a glyph 10 wide needs 2051 of 2048 texels and so opens a new shelf. On false, x and y are left
// untouched.
bool FontCache::Pack(int width, int height, int& x, int& y) {
    if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) return false;
    if (shelfX_ + width + kPadding > kAtlasSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const FontCache::Glyph& FontCache::GlyphOf(TTF_Font* font, const std::string& path, int pixels,
                                           std::uint32_t codepoint) {
    // The entry is made before anything can fail, so a glyph that cannot be measured or drawn
    // stays cached with zero width and is not tried again until the atlas is reset. Map references
    // survive later insertions.
    auto [it, made] = glyphs_.try_emplace(std::make_tuple(path, pixels, codepoint));
    Glyph& glyph = it->second;
    if (!made) return glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
        return glyph;
    // Ink starting 2 pixels left of the pen gives -2; ink starting to its right gives 0.
    glyph.cellX = std::min(0, minX);
    // A space needs only its advance and takes no room in the atlas.
    if (codepoint == ' ') return glyph;
    SDL_Surface* cell = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!cell) return glyph;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(cell, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(cell);
    if (!argb) return glyph;
    int x = 0, y = 0;
    if (!Pack(argb->w, argb->h, x, y)) {
        // The glyph keeps its advance but has no picture; Label reads this flag once the layout is
        // done.
        atlasFull_ = true;
    } else {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(argb->w) * argb->h);
        for (int row = 0; row < argb->h; ++row) {
            // The pitch is in bytes and may exceed the row's pixels, so the row is found by bytes
            // before the cast.
            const auto* p =
                reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * argb->pitch);
            for (int col = 0; col < argb->w; ++col)
                coverage[static_cast<std::size_t>(row) * argb->w + col] =
                    static_cast<std::uint8_t>(p[col] >> 24);
        }
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // Rows are packed tightly; at the default alignment of 4, a glyph 7 wide would be read as
        // 8 bytes a row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, argb->w, argb->h, GL_RED, GL_UNSIGNED_BYTE,
                        coverage.data());
        glyph.width = argb->w;
        glyph.height = argb->h;
        constexpr float kTexel = 1.0f / kAtlasSize;
        glyph.u0 = static_cast<float>(x) * kTexel;
        glyph.v0 = static_cast<float>(y) * kTexel;
        glyph.u1 = static_cast<float>(x + argb->w) * kTexel;
        glyph.v1 = static_cast<float>(y + argb->h) * kTexel;
    }
    SDL_FreeSurface(argb);
    return glyph;
}

// Greedy lines: words (runs between spaces) go on the line while it stays within the wrap width.
void FontCache::LayOut(TTF_Font* font, const std::string& path, int pixels, const std::string& text,
                       int wrapWidth, TextLabel& out) {
    struct Placed {
        std::uint32_t codepoint;
        int x;
        int line;
    };
    std::vector<Placed> placed;
    std::vector<std::uint32_t> codes;
    for (std::size_t at = 0; at < text.size();) codes.push_back(NextCodepoint(text, at));
    int line = 0, pen = 0;
    std::uint32_t previous = 0;
    // Measuring a word also caches its glyphs, so placing them afterwards rasterises nothing
    // twice.
    auto advanceOf = [&](std::uint32_t code, std::uint32_t before) {
        const int kern = before ? TTF_GetFontKerningSizeGlyphs32(font, before, code) : 0;
        return kern + GlyphOf(font, path, pixels, code).advance;
    };
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::uint32_t code = codes[i];
        if (code == '\n') {
            ++line;
            pen = 0;
            previous = 0;
            continue;
        }
        // A word is measured whole before its first glyph is placed: with a wrap width of 100, pen
        // 80 and word 30 make 110, so it moves down. With the pen at 0 a break cannot help, and an
        // overlong word runs past the width.
        if (code != ' ' && (i == 0 || codes[i - 1] == ' ') && pen > 0 && wrapWidth > 0) {
            int word = 0;
            std::uint32_t before = previous;
            for (std::size_t j = i; j < codes.size() && codes[j] != ' ' && codes[j] != '\n'; ++j) {
                word += advanceOf(codes[j], before);
                before = codes[j];
            }
            if (pen + word > wrapWidth) {
                ++line;
                pen = 0;
                // No kerning against the last glyph of the line above.
                previous = 0;
                while (!placed.empty() && placed.back().codepoint == ' ') placed.pop_back();
            }
        }
        // When wrapping, this also drops spaces straight after a newline; those opening the first
        // line stay.
        if (code == ' ' && pen == 0 && line > 0 && wrapWidth > 0)
            continue;  // no space opens a wrapped line
        const int kern = previous ? TTF_GetFontKerningSizeGlyphs32(font, previous, code) : 0;
        placed.push_back({code, pen + kern, line});
        pen += kern + GlyphOf(font, path, pixels, code).advance;
        previous = code;
    }
    const int lineSkip = TTF_FontLineSkip(font);
    // The last line counts its full height, the earlier ones their skip: height 20, skip 22 and
    // three lines give 64.
    out.height = TTF_FontHeight(font) + line * lineSkip;
    out.texture = atlas_;
    out.width = 0;
    for (const Placed& p : placed) {
        const Glyph& g = GlyphOf(font, path, pixels, p.codepoint);
        // A picture may reach past its advance, so the farther edge counts; glyphs without a
        // picture still add their advance.
        out.width = std::max(out.width, p.x + std::max(g.advance, g.cellX + g.width));
        if (g.width == 0) continue;
        const auto x0 = static_cast<float>(p.x + g.cellX),
                   y0 = static_cast<float>(p.line * lineSkip);
        out.glyphs.push_back({x0, y0, x0 + static_cast<float>(g.width),
                              y0 + static_cast<float>(g.height), g.u0, g.v0, g.u1, g.v1});
    }
}

// The reference lasts until EndFrame drops the label or a later call resets the atlas; a rehash of
// the map does not move it.
const TextLabel& FontCache::Label(const std::filesystem::path& fontPath, int pixels,
                                  const std::string& text, int wrapWidth) {
    static const TextLabel none;
    if (text.empty() || pixels <= 0) return none;
    const std::string path = fontPath.empty() ? defaultFont_ : fontPath.string();
    std::string key = path;
    // The separator keeps neighbouring numbers apart: size 12 with wrap 3 must not match size 1
    // with wrap 23.
    key += '\x1f';
    key += std::to_string(pixels);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += text;
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return it->second.label;
    }
    TTF_Font* font = Font(path, pixels);
    if (!font) return labels_[key].label;
    TextLabel label;
    LayOut(font, path, pixels, text, wrapWidth, label);
    if (atlasFull_) {
        // Labels drawn already this frame may show wrong glyphs once; every later frame is right.
        ResetAtlas();
        // LayOut appends quads, and those from the first try point into the erased atlas.
        label = {};
        LayOut(font, path, pixels, text, wrapWidth, label);
    }
    // Inserted only now, because a reset would have cleared the entry.
    CachedLabel& cached = labels_[key];
    cached.label = std::move(label);
    cached.lastUsed = frame_;
    return cached.label;
}

// Whole sizes let nearby heights share a font and its glyphs: 12.6 becomes 13, 2.4 becomes 4 and
// 300 becomes 256.
int FontCache::QuantizedPixels(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
}

void FontCache::EndFrame() {
    ++frame_;
    // Sweeping every 60th frame, a label goes 241 to 300 frames after its last use; its glyphs
    // stay in the atlas.
    if (frame_ % 60 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepUnusedFrames) it = labels_.erase(it);
        else ++it;
    }
}

std::vector<std::string> FontCache::takeFailures() {
    // The swap empties the list, so each message is handed out once.
    std::vector<std::string> out;
    out.swap(failures_);
    return out;
}

}  // namespace engine::sdl
