// The smaller copies of a picture that a texture samples when drawn smaller than it is made.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::sdl {

// One level of a mipmap chain: four bytes a texel (red, green, blue, alpha), rows in the order
// given.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The picture and every smaller level down to 1 x 1, each half its parent's size rounded down
// (as GL sizes them). A texel of a level is the rounded mean of the parent's texels it covers:
// two by two, or three across (or down) at the last column (or row) of a parent of odd size, so
// no texel of the parent is left out. Made on the CPU because a software rasteriser's own mipmap
// generation draws each level with shaders it compiles first, which costs a game's start far more
// than these few loops; the texels should already be multiplied by their alpha, so that averaging
// does not bleed the colour of transparent texels. An empty picture gives an empty chain.
std::vector<MipLevel> MipChain(MipLevel picture);

}  // namespace engine::sdl
