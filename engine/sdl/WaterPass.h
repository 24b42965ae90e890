// The sea drawn over the opaque scene, its colour from the depth of water at each point.
#pragma once

#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/sdl/FrameStats.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/SceneTarget.h"

namespace engine {
class Water;
}

namespace engine::sdl {

// The sea, drawn after the opaque scene and blended over it. How deep the water is at a point
// comes from the scene's depth behind the surface there, compared with the surface's own depth:
// the frame before's depth of the world (SceneTarget), or this frame's on the first frame of
// another sea (a scene loaded), whose shore the frame before did not show.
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
    // Draws every water added into `target`, bound, over the opaque scene already in it.
    // `view` and `projection` are the camera's (depth in [0, 1]), `clip` its GL clip matrix.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const glm::mat4& clip, float time,
              const Light& light, SceneTarget& target, FrameStats& stats);

private:
    struct Surface {
        const Water* water;
        glm::mat4 world;
    };

    GlProgram program_;
    GLuint quad_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    Ref<const Water> lastSea_;  // the first sea drawn the frame before
    std::vector<Surface> surfaces_;
};

}  // namespace engine::sdl
