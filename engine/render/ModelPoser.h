// Poses models for drawing: each node's matrix as its Animator has it this frame.
#pragma once

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/ModelFile.h"

namespace engine {

class Model;

// The nodes of a file that one Model draws: the run [first, end) of ModelFile::nodes (a node's
// subtree, or every node). Empty when the Model names a node the file does not hold.
struct DrawnNodes {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
};

// Poses models for drawing: for a Model showing a file, each node's matrix from node space to the
// Model's object space, as its Animator has it this frame (the Model's clip at its clip time; while
// a change of state fades, the previous clip's pose blended into it; a clip the file does not
// hold is the rest pose).
// A Model naming a `node` draws that node and its children with the node's rest transform taken
// out, so the node's own origin and axes sit on the object; the whole file keeps the file's origin.
// One poser is reused across models so a frame allocates nothing once it has seen the largest file.
class ModelPoser {
public:
    // The nodes `model` draws of `file`; `out` has one entry per node of the file, and only the
    // entries in the returned run are written.
    DrawnNodes Pose(const ModelFile& file, const Model& model, std::span<glm::mat4> out);

    static DrawnNodes NodesDrawn(const ModelFile& file, const Model& model);

private:
    std::vector<NodePose> current_;
    std::vector<NodePose> previous_;
};

}  // namespace engine
