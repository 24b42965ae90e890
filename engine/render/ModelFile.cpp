// A model as the renderer takes it: vertices, merged meshes, nodes and animation channels.
#include "engine/render/ModelFile.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/ModelFileReader.h"

namespace engine {

namespace {

// Finds a model's nodes and animations by name and turns keyframes into node matrices. Sample
// fills one local pose per node, BlendPoses can mix two such arrays, and ToModelSpace chains the
// result through the parents. These arrays share the order of nodes_, so an index means the same
// node throughout. Channel values store a quaternion as x, y, z, w, while the glm constructor used
// here takes w first.
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// The channel's value at `time`: the first before the first key, the last after the last key,
// else between the two keys around it (the later of two keys at one time wins).
glm::vec4 SampleChannel(const ModelChannel& channel, float time) {
    // Needs at least one key, times in ascending order and a value for each time.
    const std::vector<float>& times = channel.times;
    if (time <= times.front()) return channel.values.front();
    if (time >= times.back()) return channel.values.back();
    // The early returns leave a time strictly inside the keys, so next is at least 1 and the
    // divisor below is above zero. With keys at 0, 1 and 3, time 2 gives next 2, previous 1 and
    // weight 0.5.
    const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) -
                                               times.begin());
    const std::size_t previous = next - 1;
    const float weight = (time - times[previous]) / (times[next] - times[previous]);
    const glm::vec4& from = channel.values[previous];
    const glm::vec4& to = channel.values[next];
    // Mixing quaternions component by component would not keep unit length, so rotations take the
    // slerp below.
    if (channel.path != ModelChannel::Path::Rotation) return glm::mix(from, to, weight);
    const glm::quat q = glm::slerp(AsQuat(from), AsQuat(to), weight);
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// Applies scale first, then rotation, then translation; another order would let scale or rotation
// alter the offset.
glm::mat4 PoseMatrix(const NodePose& pose) {
    return glm::translate(glm::mat4(1.0f), pose.translation) * glm::mat4_cast(pose.rotation) *
           glm::scale(glm::mat4(1.0f), pose.scale);
}

std::shared_ptr<const ModelFile> ModelFile::Load(const std::filesystem::path& file,
                                                 std::string& error) {
    return ModelFileReader::Read(file, error);
}

// The first match wins when names repeat; -1 means no such node.
int ModelFile::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into animations_, so it must not outlive this ModelFile.
const ModelAnimation* ModelFile::FindAnimation(std::string_view name) const {
    for (const ModelAnimation& animation : animations_)
        if (animation.name == name) return &animation;
    return nullptr;
}

void ModelFile::Sample(const ModelAnimation* animation, float time, std::span<NodePose> out) const {
    assert(out.size() == nodes_.size());
    // Every node starts at its own transform, which stays wherever no channel writes and is the
    // whole result for a null animation.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        out[i] = {nodes_[i].translation, nodes_[i].rotation, nodes_[i].scale};
    if (!animation) return;
    float t = 0;
    if (animation->length > 0) {
        // Loops the time: at length 2, time 5 becomes 1 and -0.5 becomes 1.5. A zero length skips
        // this, as fmod would give NaN, and samples at 0.
        t = std::fmod(time, animation->length);
        if (t < 0) t += animation->length;
    }
    for (const ModelChannel& channel : animation->channels) {
        const glm::vec4 value = SampleChannel(channel, t);
        NodePose& pose = out[static_cast<std::size_t>(channel.node)];
        switch (channel.path) {
            case ModelChannel::Path::Translation: pose.translation = glm::vec3(value); break;
            // Stored keys can come back unblended, so unit length is restored here for the matrix
            // conversion.
            case ModelChannel::Path::Rotation: pose.rotation = glm::normalize(AsQuat(value)); break;
            case ModelChannel::Path::Scale: pose.scale = glm::vec3(value); break;
        }
    }
}

void ModelFile::ToModelSpace(std::span<const NodePose> poses, std::span<glm::mat4> out) const {
    assert(poses.size() == nodes_.size() && out.size() == nodes_.size());
    // Parents come first, so each parent's matrix is ready before its children need it.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const glm::mat4 local = PoseMatrix(poses[i]);
        const int parent = nodes_[i].parent;
        // With the parent on the left, a node's own transform acts first. A negative parent marks
        // a root.
        out[i] = parent < 0 ? local : out[static_cast<std::size_t>(parent)] * local;
    }
}

void BlendPoses(std::span<const NodePose> from, std::span<const NodePose> to, float weight,
                std::span<NodePose> out) {
    assert(from.size() == to.size() && out.size() == to.size());
    // Weight 0 gives `from` and 1 gives `to`. Each element depends only on its own index, so `out`
    // may be the same array as either input.
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].translation = glm::mix(from[i].translation, to[i].translation, weight);
        out[i].rotation = glm::slerp(from[i].rotation, to[i].rotation, weight);
        out[i].scale = glm::mix(from[i].scale, to[i].scale, weight);
    }
}

}  // namespace engine
