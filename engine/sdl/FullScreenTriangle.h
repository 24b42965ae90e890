// One triangle over the whole framebuffer, for passes that shade or copy every pixel.
#pragma once

#include "engine/sdl/FrameStats.h"

namespace engine::sdl {

// One triangle that covers the whole viewport, its corners made from the vertex number alone, so
// it needs no vertex buffer: a full-screen pass such as the edge filter draws it with a fragment
// shader of its own that reads gl_FragCoord. Needs a current GL context for its whole life. Not
// copyable.
class FullScreenTriangle {
public:
    // The vertex shader to link with such a fragment shader.
    static const char* VertexShader();

    FullScreenTriangle();
    ~FullScreenTriangle();
    FullScreenTriangle(const FullScreenTriangle&) = delete;
    FullScreenTriangle& operator=(const FullScreenTriangle&) = delete;

    // Draws it with the program in use.
    void Draw(FrameStats& stats) const;

private:
    unsigned emptyArray_ = 0;
};

}  // namespace engine::sdl
