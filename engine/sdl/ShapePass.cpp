/*
 * Draws the world's shapes with one instanced call per shape kind and layer, layer 0 holding the
 * opaque instances and layer 1 the translucent ones. Each Draw empties the instance lists, walks
 * the object tree to fill them again, and then uploads and draws the opaque layer before the
 * translucent one. The unit meshes go to the GPU once, in the constructor; after that only
 * matrices and colours are sent. Construction, drawing and destruction all need the GL context to
 * be current.
 */
#include "engine/sdl/ShapePass.h"

#include <cstddef>
#include <typeinfo>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/ObjectLook.h"
#include "engine/sdl/ShapeMesher.h"
#include "engine/world/World.h"

namespace engine::sdl {
namespace {

// A mat4 attribute takes four locations, so model fills 2 to 5 and colour comes at 6; the
// constructor's attribute numbers must match. The inverse transpose keeps normals perpendicular to
// surfaces that are stretched unevenly, as a flat, wide box is.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 colour;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec4 baseColour;
void main() {
    worldNormal = transpose(inverse(mat3(model))) * normal;
    baseColour = colour;
    gl_Position = viewProjection * (model * vec4(position, 1.0));
}
)";

// The unit meshes do not wind their faces one way, so faces are told apart by their normals
// alone (a plane's underside is lit as its top; the game only ever shows planes from above).
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
const vec3 towardLight = normalize(vec3(-0.35, 1.0, -0.55));
const float ambient = 0.66;
const float diffuse = 0.40;
in vec3 worldNormal;
in vec4 baseColour;
out vec4 fragColour;
void main() {
    vec3 n = normalize(worldNormal);
    float light = ambient + diffuse * max(0.0, dot(n, towardLight));
    fragColour = vec4(min(baseColour.rgb * light, vec3(1.0)) * baseColour.a, baseColour.a);
}
)";

// The position in this list is also the index into kinds_, for the constructor and Add alike.
constexpr ShapeKind kKinds[4] = {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Sphere, ShapeKind::Plane};

}  // namespace

ShapePass::ShapePass()
    : program_(std::make_unique<GlProgram>("the shape shader", kVertexShader, kFragmentShader)) {
    for (int k = 0; k < 4; ++k) {
        const ShapeMesh& mesh = ShapeMesher::UnitMesh(kKinds[k]);
        Kind& kind = kinds_[k];
        kind.indexCount = static_cast<int>(mesh.indices.size());
        glGenBuffers(2, kind.meshBuffers);
        glGenVertexArrays(2, kind.vertexArrays);
        glGenBuffers(2, kind.instanceBuffers);
        glBindBuffer(GL_ARRAY_BUFFER, kind.meshBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.corners.size() * sizeof(ShapeMesh::Corner)),
                     mesh.corners.data(), GL_STATIC_DRAW);
        for (int layer = 0; layer < 2; ++layer) {
            glBindVertexArray(kind.vertexArrays[layer]);
            // Bound again for each layer, because an attribute pointer takes the buffer bound at
            // that moment, and the previous layer left its instance buffer bound.
            glBindBuffer(GL_ARRAY_BUFFER, kind.meshBuffers[0]);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Corner),
                                  reinterpret_cast<void*>(offsetof(ShapeMesh::Corner, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Corner),
                                  reinterpret_cast<void*>(offsetof(ShapeMesh::Corner, normal)));
            // The index buffer binding belongs to the vertex array, so both arrays need it, while
            // the data they share is uploaded only once.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, kind.meshBuffers[1]);
            if (layer == 0) {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                             GL_STATIC_DRAW);
            }
            glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffers[layer]);
            // One attribute per matrix column, 16 bytes apart: column 2 starts 32 bytes into the
            // model. A divisor of 1 moves on once per instance instead of once per corner.
            for (int column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(2 + column);
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(glm::vec4)));
                glVertexAttribDivisor(2 + column, 1);
            }
            glEnableVertexAttribArray(6);
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offsetof(Instance, colour)));
            glVertexAttribDivisor(6, 1);
        }
        // Unbound so that a later index buffer binding does not change this vertex array.
        glBindVertexArray(0);
    }
}

ShapePass::~ShapePass() {
    for (Kind& kind : kinds_) {
        glDeleteBuffers(2, kind.meshBuffers);
        glDeleteBuffers(2, kind.instanceBuffers);
        glDeleteVertexArrays(2, kind.vertexArrays);
    }
}

// Sorts by alpha: 0 or less is dropped, 0.5 goes to the translucent layer, and 1 or more to the
// opaque one.
void ShapePass::Add(ShapeKind kind, const glm::mat4& model, const Colour& colour) {
    if (colour.a <= 0) return;
    for (int k = 0; k < 4; ++k)
        if (kKinds[k] == kind)
            kinds_[k].instances[colour.a < 1 ? 1 : 0].push_back({model, {colour.r, colour.g, colour.b, colour.a}});
}

// Depth first, handing each object's posed matrix down, so that a pose moves the children too. An
// inactive object ends the walk for its whole subtree; a disabled shape hides only itself.
void ShapePass::Walk(const Transform& transform, const glm::mat4& parent) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    const glm::mat4 matrix = ObjectLook::Posed(object, ObjectLook::Matrix(transform, parent));
    ObjectLook::Tray(object, matrix, [this](ShapeKind kind, const glm::mat4& model, const Colour& colour) {
        Add(kind, model, colour);
    });
    for (const auto& component : object.components()) {
        // Compares the exact type, so a component of a class derived from Shape is passed over
        // too.
        if (typeid(*component) != typeid(Shape)) continue;
        const auto& shape = static_cast<const Shape&>(*component);
        // The size scales only this shape; the children below get the matrix without it.
        if (shape.enabled()) Add(shape.shape, glm::scale(matrix, shape.size), shape.colour);
    }
    for (const Transform* child : transform.children()) Walk(*child, matrix);
}

void ShapePass::DrawInstances(int layer, FrameStats& stats) {
    for (Kind& kind : kinds_) {
        const std::vector<Instance>& instances = kind.instances[layer];
        if (instances.empty()) continue;
        glBindVertexArray(kind.vertexArrays[layer]);
        glBindBuffer(GL_ARRAY_BUFFER, kind.instanceBuffers[layer]);
        // Replaces the buffer's whole contents, so last frame's instances do not linger and the
        // list may grow or shrink freely.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        const auto count = static_cast<GLsizei>(instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        // Counts triangles: a box has 36 indices, so 5 boxes add 12 * 5 = 60.
        stats.Add(static_cast<long>(kind.indexCount / 3) * count);
    }
}

void ShapePass::Draw(World& world, const glm::mat4& viewProjection, FrameStats& stats) {
    for (Kind& kind : kinds_)
        for (std::vector<Instance>& instances : kind.instances) instances.clear();
    for (const GameObject* root : world.roots()) Walk(root->transform(), glm::mat4(1.0f));
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->Uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    DrawInstances(0, stats);
    // Translucent shapes leave the depth buffer alone, so they do not hide what is drawn after
    // them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The fragment shader has already multiplied the colour by its alpha, hence GL_ONE for the
    // source; GL_SRC_ALPHA would apply alpha twice and darken the shape.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawInstances(1, stats);
    glDisable(GL_BLEND);
    // Depth writes must come back on: the mask also governs glClear, so the next depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::sdl
