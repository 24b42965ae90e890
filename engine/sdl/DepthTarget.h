// A depth-only framebuffer the shaders read back: the sun's shadow map and the world's depth.
#pragma once

#include <GLES3/gl3.h>

namespace engine::sdl {

// A framebuffer that keeps only depth, in a texture the shaders read afterwards: the sun's shadow
// map, and the world's depth that the sea reads (SceneTarget). `Compared` sets the texture up for
// shadow lookups (a comparison with linear filtering, four texels a read); otherwise it is read as
// plain depth, unfiltered as GL ES 3.0 requires. Make() may be called again for a new size.
// Needs a current GL context from Make() to Free(); the owner frees it.
struct DepthTarget {
    enum class Reading { Plain, Compared };

    GLuint texture = 0;
    GLuint framebuffer = 0;

    // False when the driver cannot draw into it.
    bool Make(int width, int height, Reading reading);
    void Free();
};

}  // namespace engine::sdl
