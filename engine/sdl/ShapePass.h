#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Shape.h"
#include "engine/sdl/FrameStats.h"

namespace engine {
class Camera;
class Transform;
class World;
}  // namespace engine

namespace engine::sdl {

class GlProgram;

// The shapes of the world: every enabled Shape on an active object (and the trays that carrying
// objects hold), lit by one light from the upper left over a high ambient, depth-tested. Opaque
// ones write depth; see-through ones (alpha below 1: outlines on the ground) follow them,
// blended, without writing depth. The unit meshes live in GPU buffers once; each frame uploads one instance
// (matrix and colour) per shape and draws each kind of shape in one instanced call (two when some are see-through).
// Needs a current GL context for its whole life. Not copyable.
class ShapePass {
public:
    ShapePass();
    ~ShapePass();
    ShapePass(const ShapePass&) = delete;
    ShapePass& operator=(const ShapePass&) = delete;

    // Draws into the bound framebuffer with `viewProjection` (GL clip space).
    void Draw(World& world, const glm::mat4& viewProjection, FrameStats& stats);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 colour;
    };
    // Each kind draws twice: its opaque instances, then its see-through ones.
    struct Kind {
        unsigned meshBuffers[2] = {};  // corners, indices
        unsigned vertexArrays[2] = {};
        unsigned instanceBuffers[2] = {};
        std::vector<Instance> instances[2];
        int indexCount = 0;
    };

    void Walk(const Transform& transform, const glm::mat4& parent);
    void Add(ShapeKind kind, const glm::mat4& model, const Colour& colour);
    void DrawInstances(int layer, FrameStats& stats);

    std::unique_ptr<GlProgram> program_;
    std::array<Kind, 4> kinds_;
};

}  // namespace engine::sdl
