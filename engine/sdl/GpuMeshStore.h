// The GPU's vertex and index buffers of the unit shapes and the models' meshes.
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
// ModelVertex; for a posed model also 8, the index of the node each vertex hangs from) and the
// index buffer attached; the instance attributes are the pass's business.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    GLintptr firstIndexByte = 0;
    // The box round the triangles, in the mesh's own space, as its centre and half its size, and
    // the sphere round that box.
    glm::vec3 centre{0.0f};
    glm::vec3 halfSize{0.0f};
    float radius = 0;
    bool posed = false;  // its vertices name their nodes
};

// The GPU copies of the meshes the scene pass draws, each uploaded once and kept for the store's
// life: the unit shape meshes; for a model file shown in its rest pose, the whole subtree under a
// node merged into one mesh, so that a static piece of scenery is one draw however many parts it
// has; and for a posed one, every node's mesh in node space in one buffer pair, each vertex
// carrying its node's index, so that the pass places the parts by a matrix per node and a posed
// figure is one draw too, whatever its pose. Needs a current GL context for its whole life. Not
// copyable.
class GpuMeshStore {
public:
    GpuMeshStore();
    ~GpuMeshStore();
    GpuMeshStore(const GpuMeshStore&) = delete;
    GpuMeshStore& operator=(const GpuMeshStore&) = delete;

    const GpuMesh& Shape(ShapeKind kind) const { return shapes_[static_cast<int>(kind)]; }
    // The meshes of node `root` of `file` and every node below it (root -1: every node), each
    // vertex in its node's space with the node's index. None when no node there shows a mesh.
    // Its box is left empty: a pose moves the parts.
    const GpuMesh* Posed(const ModelFile& file, int root);
    // Node `root` of `file` and every node below it in the rest pose, in `root`'s own space, so
    // the node stands at the object that shows it (root -1: the whole file in model space). None
    // when no node there shows a mesh.
    const GpuMesh* Merged(const ModelFile& file, int root);

private:
    struct Buffers {
        GLuint vertexArray = 0, vertices = 0, indices = 0, nodes = 0;
    };
    struct FileMeshes {
        GLuint vertexArray = 0;
        // Where each node's triangles start in the posed buffer, and one past the last node's end.
        std::vector<std::size_t> nodeStarts;
        // By root; null: nothing to show.
        std::unordered_map<int, std::unique_ptr<GpuMesh>> merged;
        std::unordered_map<int, std::unique_ptr<GpuMesh>> posed;
    };

    // `nodes`, when given, holds each vertex's node index.
    Buffers Upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices,
                   const std::vector<float>* nodes = nullptr);
    // Fills `meshes`' posed buffer from every node of `file`.
    void UploadPosed(const ModelFile& file, FileMeshes& meshes);

    std::vector<Buffers> buffers_;
    GpuMesh shapes_[4];
    std::unordered_map<const ModelFile*, FileMeshes> files_;
};

}  // namespace engine::sdl
