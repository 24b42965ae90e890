// The sea drawn over the opaque scene, its colour from the depth of water at each point.
#pragma once

#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/sdl/DepthTarget.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/GlProgram.h"

namespace engine {
class Water;
}

namespace engine::sdl {

// The sea, drawn after the opaque scene and blended over it. How deep the water is at a point
// comes from a depth picture of the opaque things that reach down to the water (drawn by the
// scene pass into this pass's depth target, at half the frame's size: the shallows and the foam
// are soft, and that picture costs a quarter of the pixels), compared with the water surface's own
// depth. The sea reads the picture of the frame before (this frame's on the first frame at a
// size or of another sea): reading a picture drawn in the same frame makes a software rasteriser
// finish the whole frame first, and the shore moves far too little in a frame for the lag to show.
// Needs a current GL context for its whole life. Not copyable.
class WaterPass {
public:
    // What the sea's shading shares with the rest of the scene.
    struct Light {
        glm::vec3 towardSun;
        glm::vec3 sunColour;
        glm::vec3 skyColour;
    };

    WaterPass();
    ~WaterPass();
    WaterPass(const WaterPass&) = delete;
    WaterPass& operator=(const WaterPass&) = delete;

    void Clear() { surfaces_.clear(); }
    void Add(const Water& water, const glm::mat4& world);
    bool empty() const { return surfaces_.empty(); }
    // The highest a wave of any water added reaches, in world y: things lower than this can be
    // under water.
    float top() const { return top_; }

    // Binds this frame's depth target for a frame of width x height and clears it; the caller
    // draws the opaque things near the water into it. Needs a water added.
    void BeginDepth(int width, int height, FrameStats& stats);
    // Draws every water added into the framebuffer bound, over the opaque scene already in it.
    // `view` and `projection` are the camera's (depth in [0, 1]), `clip` its GL clip matrix.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& clip,
              glm::vec2 targetSize, float time, const Light& light, FrameStats& stats);

private:
    struct Surface {
        const Water* water;
        glm::mat4 world;
    };

    GlProgram program_;
    GLuint quad_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    DepthTarget depth_[2];
    int current_ = 0;  // the target drawn this frame
    int drawn_ = 0;    // frames drawn at this size, up to 2
    Ref<const Water> lastSea_;
    int depthWidth_ = 0, depthHeight_ = 0;
    std::vector<Surface> surfaces_;
    float top_ = -1e30f;
};

}  // namespace engine::sdl
