// Smooth edges for the world by a post filter that blends the stair-steps of high-contrast edges.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/sdl/FrameStats.h"

namespace engine::sdl {

class GlProgram;

// Smooth edges for the world by a post filter: the world is drawn into a colour texture and
// depth buffer of this object's own at the target's size, then copied onto the target through a
// filter that blends the stair-steps of high-contrast edges with their neighbours across the
// edge and leaves flat areas alone (FXAA's local blend, without its search along the edge). On a
// rasteriser that runs on the CPU this costs far less than multisampling; the overlays and the
// UI are drawn after it, unfiltered, so text stays sharp. Needs a current GL context for its whole
// life. Not copyable.
class EdgeSmoother {
public:
    EdgeSmoother();
    ~EdgeSmoother();
    EdgeSmoother(const EdgeSmoother&) = delete;
    EdgeSmoother& operator=(const EdgeSmoother&) = delete;

    // Binds the world's framebuffer of `size` pixels (made or remade to that size), noting the
    // framebuffer bound before, which Finish draws into.
    void Begin(glm::ivec2 size);
    // The filtered world onto the framebuffer that was bound at Begin, with the depth test off.
    void Finish(FrameStats& stats);

private:
    void Resize(glm::ivec2 size);

    std::unique_ptr<GlProgram> program_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    unsigned emptyArray_ = 0;
    int target_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace engine::sdl
