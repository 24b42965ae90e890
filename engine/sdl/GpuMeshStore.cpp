// The GPU's vertex and index buffers of the unit shapes and the models' meshes.
#include "engine/sdl/GpuMeshStore.h"

#include <cstddef>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/sdl/ShapeMesher.h"

namespace engine::sdl {
namespace {

// `low` and `high` are opposite corners of the box. From (-1, 0, -1) and (1, 2, 3) come the centre
// (0, 1, 1), the half size (1, 1, 2) and the radius sqrt(6), about 2.45, which reaches the box's
// corners.
void Bound(GpuMesh& mesh, glm::vec3 low, glm::vec3 high) {
    mesh.centre = 0.5f * (low + high);
    mesh.halfSize = 0.5f * (high - low);
    mesh.radius = glm::length(mesh.halfSize);
}

GpuMesh Range(GLuint vertexArray, std::size_t firstIndex, std::size_t count) {
    GpuMesh mesh;
    mesh.vertexArray = vertexArray;
    mesh.indexCount = static_cast<GLsizei>(count);
    // Indexed draws take their start as a byte offset into the index buffer: index 6 starts at
    // byte 24.
    mesh.firstIndexByte = static_cast<GLintptr>(firstIndex * sizeof(std::uint32_t));
    return mesh;
}

// Appends `mesh` moved by `matrix` (normals by its inverse transpose) to one vertex/index list.
void Append(const ModelMesh& mesh, const glm::mat4& matrix, std::vector<ModelVertex>& vertices,
            std::vector<std::uint32_t>& indices, glm::vec3& low, glm::vec3& high) {
    // A mesh's indices count from its own first vertex, so they are shifted by what the list
    // already holds: after 10 vertices, index 2 becomes 12.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface when the matrix scales
    // the axes unequally; the matrix itself would tilt them.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (const ModelVertex& v : mesh.vertices) {
        const glm::vec3 p(matrix * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normals * v.normal;
        // Normalizing a zero normal would divide by zero, so such a normal stays zero.
        vertices.push_back({p, glm::length(n) > 0 ? glm::normalize(n) : n, v.colour});
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
}

// Turns every triangle to wind counter-clockwise seen from the side its corners' normals face, so
// that the passes can leave out the faces turned away from them: the normals say which side of a
// surface is its outside, whichever way the file or the shape's builder happened to wind it.
void FaceOutward(const std::vector<ModelVertex>& vertices, std::vector<std::uint32_t>& indices) {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const ModelVertex& a = vertices[indices[t]];
        const ModelVertex& b = vertices[indices[t + 1]];
        const ModelVertex& c = vertices[indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise. With a at
        // the origin, b at (1, 0, 0) and c at (0, 1, 0) it is (0, 0, 1); if all three normals are
        // (0, 0, -1) the dot product is -3, and b and c change places. A result of zero leaves the
        // triangle as it was.
        const glm::vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(wound, a.normal + b.normal + c.normal) < 0)
            std::swap(indices[t + 1], indices[t + 2]);
    }
}

}  // namespace

GpuMeshStore::GpuMeshStore() {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    // One entry more than there are shapes, so that each shape's index count is the next start
    // minus its own, the last shape's included. The loops' order of kinds is also the order
    // Shape() looks them up in.
    std::size_t starts[5] = {};
    for (int kind = 0; kind < 4; ++kind) {
        const ShapeMesh& mesh = ShapeMesher::UnitMesh(static_cast<ShapeKind>(kind));
        const auto base = static_cast<std::uint32_t>(vertices.size());
        starts[kind] = indices.size();
        for (const auto& corner : mesh.corners)
            vertices.push_back({corner.position, corner.normal, glm::vec4(1.0f)});
        for (std::uint16_t i : mesh.indices) indices.push_back(base + i);
    }
    starts[4] = indices.size();
    const Buffers buffers = Upload(vertices, indices);
    for (int kind = 0; kind < 4; ++kind) {
        shapes_[kind] = Range(buffers.vertexArray, starts[kind], starts[kind + 1] - starts[kind]);
        // Every unit shape fits the cube of edge 1 about the origin.
        Bound(shapes_[kind], glm::vec3(-0.5f), glm::vec3(0.5f));
    }
}

GpuMeshStore::~GpuMeshStore() {
    // `buffers_` is what owns the GL objects. A GpuMesh only repeats a vertex array's name, and
    // several may name the same one, so nothing is deleted through them.
    for (const Buffers& b : buffers_) {
        glDeleteVertexArrays(1, &b.vertexArray);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
        if (b.nodes) glDeleteBuffers(1, &b.nodes);
    }
}

GpuMeshStore::Buffers GpuMeshStore::Upload(const std::vector<ModelVertex>& vertices,
                                           std::vector<std::uint32_t> indices,
                                           const std::vector<float>* nodes) {
    // Done here, after Append has moved the vertices, because a mirroring matrix reverses the
    // winding of a merged part while its transformed normals still face outward.
    FaceOutward(vertices, indices);
    Buffers b;
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so it must be made while that
    // array is bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ModelVertex, colour)));
    // Each attribute pointer remembers the array buffer bound when it was set, so binding another
    // one here leaves attributes 0 to 2 on the vertex buffer.
    if (nodes) {
        glGenBuffers(1, &b.nodes);
        glBindBuffer(GL_ARRAY_BUFFER, b.nodes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nodes->size() * sizeof(float)),
                     nodes->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    // Unbound first, so that a later index buffer binding elsewhere cannot change this vertex
    // array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffers_.push_back(b);
    return b;
}

void GpuMeshStore::UploadPosed(const ModelFile& file, FileMeshes& meshes) {
    // Node by node in the file's depth-first order, so that a subtree's triangles are one run.
    std::vector<ModelVertex> vertices;
    std::vector<float> nodeOf;
    std::vector<std::uint32_t> indices;
    std::vector<std::size_t>& starts = meshes.nodeStarts;
    const std::vector<ModelNode>& nodes = file.nodes();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        // Recorded before the mesh check so that a node without a mesh gets an empty run and
        // positions still match node numbers. Three nodes with 6, 0 and 3 indices give the starts
        // 0, 6, 6 and, with the closing entry, 9.
        starts.push_back(indices.size());
        if (nodes[n].mesh < 0) continue;
        const ModelMesh& mesh = file.meshes()[static_cast<std::size_t>(nodes[n].mesh)];
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        // A vertex can name only one node, so a mesh shared by two nodes is copied once for each.
        nodeOf.insert(nodeOf.end(), mesh.vertices.size(), static_cast<float>(n));
        for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
    }
    starts.push_back(indices.size());
    // With nothing to draw the vertex array stays 0, yet `nodeStarts` now has at least its closing
    // entry, which keeps Posed from filling it again.
    if (!indices.empty()) meshes.vertexArray = Upload(vertices, indices, &nodeOf).vertexArray;
}

const GpuMesh* GpuMeshStore::Posed(const ModelFile& file, int root) {
    // Files are told apart by address, and a file's contents are read only when a mesh is first
    // built, so later changes to the same object do not show.
    FileMeshes& meshes = files_[&file];
    // The new entry starts out null and stays so when there is nothing to show, so that answer is
    // remembered too. The mesh sits behind a unique_ptr, so the pointer handed out stays valid
    // when the map grows.
    auto [at, added] = meshes.posed.try_emplace(root);
    if (!added) return at->second.get();
    if (meshes.nodeStarts.empty()) UploadPosed(file, meshes);
    const std::size_t first = root >= 0 ? static_cast<std::size_t>(root) : 0;
    const std::size_t end =
        root >= 0 ? static_cast<std::size_t>(file.nodes()[first].subtreeEnd) : file.nodes().size();
    // A subtree is a single run, from its root's start to the start at `subtreeEnd`. With starts
    // 0, 6, 6, 9, root 1 and end 3 the count is 9 - 6 = 3. `root` is not checked against the node
    // count.
    const std::size_t count = meshes.nodeStarts[end] - meshes.nodeStarts[first];
    if (count > 0) {
        at->second =
            std::make_unique<GpuMesh>(Range(meshes.vertexArray, meshes.nodeStarts[first], count));
        at->second->posed = true;
    }
    return at->second.get();
}

const GpuMesh* GpuMeshStore::Merged(const ModelFile& file, int root) {
    FileMeshes& meshes = files_[&file];
    auto [at, added] = meshes.merged.try_emplace(root);
    if (!added) return at->second.get();

    const std::vector<ModelNode>& nodes = file.nodes();
    std::vector<NodePose> poses(nodes.size());
    std::vector<glm::mat4> matrices(nodes.size());
    file.Sample(nullptr, 0, poses);
    file.ToModelSpace(poses, matrices);
    // Undoes the root's own placement in the file: with the root at x = 5 and a child at x = 7,
    // both unturned and unscaled, the child lands at x = 2. The matrices must already be in model
    // space for this.
    const glm::mat4 toRoot =
        root >= 0 ? glm::inverse(matrices[static_cast<std::size_t>(root)]) : glm::mat4(1.0f);
    const std::size_t first = root >= 0 ? static_cast<std::size_t>(root) : 0;
    const std::size_t end =
        root >= 0 ? static_cast<std::size_t>(nodes[first].subtreeEnd) : nodes.size();
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
    // An inside-out box, so that the first vertex appended sets both corners.
    glm::vec3 low(1e30f), high(-1e30f);
    for (std::size_t n = first; n < end; ++n)
        if (nodes[n].mesh >= 0)
            Append(file.meshes()[static_cast<std::size_t>(nodes[n].mesh)], toRoot * matrices[n],
                   vertices, indices, low, high);
    // The null entry made above stays in the map, so the next call returns at once without walking
    // the nodes again.
    if (indices.empty()) return nullptr;
    auto merged =
        std::make_unique<GpuMesh>(Range(Upload(vertices, indices).vertexArray, 0, indices.size()));
    Bound(*merged, low, high);
    at->second = std::move(merged);
    return at->second.get();
}

}  // namespace engine::sdl
