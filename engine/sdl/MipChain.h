// The smaller copies of a picture that a texture samples when drawn smaller than it is made.
#pragma once

#include <vector>

#include "engine/sdl/Picture.h"

namespace engine::sdl {

// The picture and every smaller level down to 1 x 1, each half its parent's size rounded down
// (as GL sizes them). A texel of a level is the rounded mean of the parent's texels it covers:
// two by two, or three across (or down) at the last column (or row) of a parent of odd size, so
// no texel of the parent is left out. Made on the CPU because a software rasteriser's own mipmap
// generation draws each level with shaders it compiles first, which costs a game's start far more
// than these few loops; the texels should already be multiplied by their alpha, so that averaging
// does not bleed the colour of transparent texels. An empty picture gives an empty chain.
std::vector<Picture> MipChain(Picture picture);

}  // namespace engine::sdl
