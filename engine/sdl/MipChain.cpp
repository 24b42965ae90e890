// The smaller copies of a picture that a texture samples when drawn smaller than it is made.
#include "engine/sdl/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine::sdl {
namespace {

// The parent texels [first, last] that the child texel `i` covers along an axis of `size`.
std::pair<int, int> Covered(int i, int size, int childSize) {
    // Each child texel takes two parent texels, and the last one takes the leftover of an odd size
    // as well: size 5 halves to 2, whose texels cover [0, 1] and [2, 4]. A size of 1 stays 1 and
    // covers [0, 0].
    const int first = 2 * i;
    const int last = (i == childSize - 1 && size % 2 == 1) ? size - 1 : first + 1;
    return {std::min(first, size - 1), std::min(last, size - 1)};
}

Picture Halved(const Picture& parent) {
    Picture child;
    // Integer division rounds down, and the floor of 1 keeps a long thin picture going: 5 x 1
    // becomes 2 x 1, then 1 x 1.
    child.width = std::max(1, parent.width / 2);
    child.height = std::max(1, parent.height / 2);
    child.pixels.resize(static_cast<std::size_t>(child.width) * child.height * 4);
    std::uint8_t* out = child.pixels.data();
    for (int y = 0; y < child.height; ++y) {
        const auto [top, bottom] = Covered(y, parent.height, child.height);
        for (int x = 0; x < child.width; ++x, out += 4) {
            const auto [left, right] = Covered(x, parent.width, child.width);
            unsigned sums[4] = {};
            for (int py = top; py <= bottom; ++py)
                for (int px = left; px <= right; ++px) {
                    const std::uint8_t* p = parent.pixels.data() +
                                            (static_cast<std::size_t>(py) * parent.width + px) * 4;
                    for (int c = 0; c < 4; ++c) sums[c] += p[c];
                }
            // Between 2 and 9 texels are averaged. Adding half the count before dividing rounds to
            // nearest: a sum of 10 over 4 texels gives 12 / 4 = 3, where plain division would give
            // 2.
            const auto count = static_cast<unsigned>((bottom - top + 1) * (right - left + 1));
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
        }
    }
    return child;
}

}  // namespace

std::vector<Picture> MipChain(Picture picture) {
    std::vector<Picture> chain;
    if (picture.width <= 0 || picture.height <= 0) return chain;
    // The full-size picture is moved in as level 0, and each further level is made from the one
    // before it.
    chain.push_back(std::move(picture));
    while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(Halved(chain.back()));
    return chain;
}

}  // namespace engine::sdl
