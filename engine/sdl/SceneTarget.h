// The framebuffer the world is drawn into before its edges are smoothed onto the target.
#pragma once

#include <glm/vec2.hpp>

#include "engine/sdl/DepthTarget.h"
#include "engine/sdl/FrameStats.h"

namespace engine::sdl {

// The framebuffer the world is drawn into before the edge filter copies it onto the target: a
// colour texture, which the filter reads, and two depth textures that take turns frame by frame,
// so that while one frame draws into one of them the sea can read the other, the frame before's
// depth of everything under its surface (reading the depth the same frame draws would make a
// rasteriser on the CPU finish that frame's drawing first; the shore moves far too little in a
// frame for the lag to show). Needs a current GL context for its whole life. Not copyable.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for a frame of `size` pixels (made, or made again at a new size), drawing
    // into the depth texture the frame before did not, and sets the viewport. The caller clears
    // it. Throws std::runtime_error when the driver cannot draw into it.
    void Begin(glm::ivec2 size);

    glm::ivec2 size() const { return size_; }
    GLuint framebuffer() const { return framebuffer_; }
    GLuint colour() const { return colour_; }

    // A depth texture of the world that shaders can read while this frame draws on: the frame
    // before's; or, when `thisFrame` is set or no frame has been drawn at this size before, a copy
    // of this frame's depth as drawn so far (a rasteriser on the CPU finishes what was drawn before
    // it can copy). Leaves the target bound.
    GLuint ReadableDepth(bool thisFrame, FrameStats& stats);

private:
    void Make(glm::ivec2 size);
    void Free();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    DepthTarget depth_[2];
    int current_ = 0;         // the depth texture this frame draws into
    bool hasBefore_ = false;  // whether the other one holds the frame before's depth
    glm::ivec2 size_{0};
};

}  // namespace engine::sdl
