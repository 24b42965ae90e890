// Smooth edges for the world by a post filter that blends the stair-steps of high-contrast edges.
#pragma once

#include <memory>

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

#include "engine/sdl/FrameStats.h"
#include "engine/sdl/FullScreenTriangle.h"

namespace engine::sdl {

class GlProgram;

// Smooth edges for the world by a post filter: the world, drawn into a colour texture
// (SceneTarget), is copied onto the target through a filter that blends the stair-steps of
// high-contrast edges with their neighbours across the edge and leaves flat areas alone (FXAA's
// local blend, without its search along the edge). On a rasteriser that runs on the CPU this
// costs far less than multisampling; the overlays and the UI are drawn after it, unfiltered, so
// text stays sharp. Needs a current GL context for its whole life. Not copyable.
class EdgeSmoother {
public:
    EdgeSmoother();
    ~EdgeSmoother();
    EdgeSmoother(const EdgeSmoother&) = delete;
    EdgeSmoother& operator=(const EdgeSmoother&) = delete;

    // The world's colour texture of `size` pixels, filtered, into the framebuffer bound (of the
    // same size), with the depth test and blending off.
    void Draw(GLuint world, glm::ivec2 size, FrameStats& stats);

private:
    std::unique_ptr<GlProgram> program_;
    FullScreenTriangle triangle_;
};

}  // namespace engine::sdl
