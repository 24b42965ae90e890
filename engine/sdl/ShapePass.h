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

// The opaque world: every enabled Shape on an active object (and the trays that carrying objects
// hold), lit by one light from the upper left over a high ambient, depth-tested and
// depth-written. The unit meshes live in GPU buffers once; each frame uploads one instance
// (matrix and colour) per shape and draws each kind of shape in one instanced call.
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
    struct Kind {
        unsigned vertexArray = 0;
        unsigned buffers[3] = {};  // corners, indices, instances
        int indexCount = 0;
        std::vector<Instance> instances;
    };

    void Walk(const Transform& transform, const glm::mat4& parent);
    void Add(ShapeKind kind, const glm::mat4& model, const Colour& colour);

    std::unique_ptr<GlProgram> program_;
    std::array<Kind, 4> kinds_;
};

}  // namespace engine::sdl
