// A model as the renderer takes it: vertices, merged meshes, nodes and animation channels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// One vertex of a model as the renderer takes it: position and normal in the mesh's own space,
// the colour already multiplied out of the material's base colour, any vertex colour and the base
// colour texture at the vertex (linear; see ModelFileReader).
struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};
};

// The triangles of one glTF mesh, all of its primitives merged into one list.
struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// A node of the file's scene: its rest transform relative to its parent and the mesh it shows.
// Nodes are stored depth first, so parents come before children and a node's subtree is the run
// of nodes [its index, subtreeEnd).
struct ModelNode {
    std::string name;
    int parent = -1;  // index into ModelFile::nodes, -1 for a root
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;  // index into ModelFile::meshes, -1 for none
    int subtreeEnd = 0;
};

// One animated property of one node: keyframe times (seconds, rising) and values (xyz for
// translation and scale, a quaternion as xyzw for rotation), interpolated linearly (rotations
// by spherical interpolation); before the first key the first value holds, after the last the last.
struct ModelChannel {
    enum class Path : std::uint8_t { Translation, Rotation, Scale };
    int node = 0;
    Path path = Path::Translation;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

struct ModelAnimation {
    std::string name;
    float length = 0;  // the last key time over all channels
    std::vector<ModelChannel> channels;
};

// A node's transform relative to its parent, as posed.
struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// A loaded .glb file: its nodes, meshes and named animations. Immutable once loaded.
class ModelFile {
public:
    // Reads a glTF 2.0 binary. On failure returns none and sets `error` to a message naming the
    // file and what is wrong with it.
    static std::shared_ptr<const ModelFile> Load(const std::filesystem::path& file,
                                                 std::string& error);

    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    const std::vector<ModelAnimation>& animations() const { return animations_; }

    // -1 when no node has that name.
    int FindNode(std::string_view name) const;
    // None when the file holds no animation of that name.
    const ModelAnimation* FindAnimation(std::string_view name) const;

    // The rest pose of every node, then `animation` sampled at `time` (looped over its length)
    // laid over it; `out` has one entry per node.
    void Sample(const ModelAnimation* animation, float time, std::span<NodePose> out) const;
    // Each node's matrix from node space to model space for the given local poses.
    void ToModelSpace(std::span<const NodePose> poses, std::span<glm::mat4> out) const;

private:
    friend class ModelFileReader;
    std::vector<ModelNode> nodes_;
    std::vector<ModelMesh> meshes_;
    std::vector<ModelAnimation> animations_;
};

// The matrix of one node's transform relative to its parent: translation, rotation, scale.
glm::mat4 PoseMatrix(const NodePose& pose);

// Blends two poses node by node: translation and scale linearly, rotation by spherical
// interpolation; `weight` 0 gives `from`, 1 gives `to`. `out` may be `from` or `to`.
void BlendPoses(std::span<const NodePose> from, std::span<const NodePose> to, float weight,
                std::span<NodePose> out);

}  // namespace engine
