// A UI text label drawn in its element's rectangle, in a font, size and alignment.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstddef>

namespace engine {

ENGINE_REFLECT(Text) {
    r.Field("text", &Text::text)
        .Field("colour", &Text::colour)
        .Field("fontSize", &Text::fontSize)
        .Field("font", &Text::font)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Field("minFontSize", &Text::minFontSize);
}

namespace {

// Characters, not bytes: UTF-8 continuation bytes take no room of their own.
std::size_t Glyphs(const std::string& line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

float Text::FittedFontSize(glm::vec2 box) const {
    if (!shrinkToFit || text.empty()) return fontSize;
    std::size_t lines = 1, longest = 0, start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines)
        longest = std::max(longest, Glyphs(text.substr(start, end - start)));
    longest = std::max(longest, Glyphs(text.substr(start)));
    float size = fontSize;
    if (longest > 0) size = std::min(size, box.x / (static_cast<float>(longest) * kAdvance));
    size = std::min(size, box.y / (static_cast<float>(lines) * kLineHeight));
    return std::max(size, std::min(minFontSize, fontSize));
}

}  // namespace engine
