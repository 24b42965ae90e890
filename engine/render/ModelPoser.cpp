// Poses models for drawing: each node's matrix as its Animator has it this frame.
#include "engine/render/ModelPoser.h"

#include <cassert>

#include <glm/matrix.hpp>

#include "engine/render/Model.h"

namespace engine {

// Works out which run of a file's nodes a Model draws and fills one matrix per node for it.
// NodesDrawn picks the run; Pose samples the clip into scratch poses, blends the old clip in
// during a fade, and turns the result into matrices. An empty node name means the whole file, and
// an unknown one gives an empty run, at which Pose stops before sampling.
DrawnNodes ModelPoser::NodesDrawn(const ModelFile& file, const Model& model) {
    const int count = static_cast<int>(file.nodes().size());
    if (model.node.empty()) return {0, count};
    const int node = file.FindNode(model.node);
    if (node < 0) return {};
    return {node, file.nodes()[static_cast<std::size_t>(node)].subtreeEnd};
}

DrawnNodes ModelPoser::Pose(const ModelFile& file, const Model& model, std::span<glm::mat4> out) {
    assert(out.size() == file.nodes().size());
    const DrawnNodes drawn = NodesDrawn(file, model);
    if (drawn.empty()) return drawn;
    const std::size_t count = file.nodes().size();
    current_.resize(count);
    file.Sample(file.FindAnimation(model.clip()), model.clipTime(), current_);
    if (model.fade() < 1) {
        previous_.resize(count);
        file.Sample(file.FindAnimation(model.previousClip()), model.previousClipTime(), previous_);
        BlendPoses(previous_, current_, model.fade(), current_);
    }
    file.ToModelSpace(current_, out);
    if (model.node.empty()) return drawn;
    // The node's rest matrix in file space, from its rest pose up its parents.
    const std::vector<ModelNode>& nodes = file.nodes();
    // Each parent is multiplied on the left, so node C under B under A ends as A * B * C. The walk
    // ends past a root, whose parent is negative.
    glm::mat4 rest(1.0f);
    for (int n = drawn.first; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) {
        const ModelNode& node = nodes[static_cast<std::size_t>(n)];
        rest = PoseMatrix({node.translation, node.rotation, node.scale}) * rest;
    }
    // With the clip at rest, this inverse cancels the named node's own matrix to identity.
    const glm::mat4 toObject = glm::inverse(rest);
    for (int n = drawn.first; n < drawn.end; ++n)
        out[static_cast<std::size_t>(n)] = toObject * out[static_cast<std::size_t>(n)];
    return drawn;
}

}  // namespace engine
