#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/ModelFile.h"
#include "engine/render/Shape.h"

namespace engine::sdl {

// A run of triangles in one of the store's vertex/index buffer pairs: what one instanced draw
// takes. `vertexArray` has the vertex attributes bound (0 position, 1 normal, 2 colour, as in
// ModelVertex) and the index buffer attached; the instance attributes are the pass's business.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    GLintptr firstIndexByte = 0;
    glm::vec3 centre{0.0f};  // a sphere round the triangles, in the mesh's own space
    float radius = 0;
};

// The GPU copies of the meshes the scene pass draws, each uploaded once and kept for the store's
// life: the unit shape meshes, every mesh of a model file (one buffer pair per file), and, for a
// model file shown in its rest pose, the whole subtree under a node merged into one mesh, so that
// a static piece of scenery is one draw however many parts it has. Needs a current GL context for
// its whole life. Not copyable.
class GpuMeshStore {
public:
    GpuMeshStore();
    ~GpuMeshStore();
    GpuMeshStore(const GpuMeshStore&) = delete;
    GpuMeshStore& operator=(const GpuMeshStore&) = delete;

    const GpuMesh& Shape(ShapeKind kind) const { return shapes_[static_cast<int>(kind)]; }
    // Mesh `index` of `file`.
    const GpuMesh& Mesh(const ModelFile& file, int index);
    // Node `root` of `file` and every node below it in the rest pose, in `root`'s own space, so
    // the node stands at the object that shows it (root -1: the whole file in model space). None
    // when no node there shows a mesh.
    const GpuMesh* Merged(const ModelFile& file, int root);

    int buffersUploaded() const { return static_cast<int>(buffers_.size()); }

private:
    struct Buffers {
        GLuint vertexArray = 0, vertices = 0, indices = 0;
    };
    struct FileMeshes {
        std::vector<GpuMesh> meshes;
        std::unordered_map<int, std::unique_ptr<GpuMesh>> merged;  // by root; null: nothing to show
    };

    Buffers Upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices);
    FileMeshes& Files(const ModelFile& file);

    std::vector<Buffers> buffers_;
    GpuMesh shapes_[4];
    std::unordered_map<const ModelFile*, FileMeshes> files_;
};

}  // namespace engine::sdl
