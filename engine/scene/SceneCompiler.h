// The last step of reading a scene: objects in scene order, fields read by reflection.
#pragma once

#include <memory>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneProblems.h"
#include "engine/scene/SceneTree.h"

namespace engine {

class AssetLibrary;

// The last step of reading a scene: puts the expanded tree's objects in scene order and reads
// every component's field values by reflection (ValueReader), resolving references against the
// whole tree. An "enabled" key sets a behaviour's flag unless the class reflects a field of that
// name. Returns the data even when problems were found; the caller withholds it then.
class SceneCompiler {
public:
    SceneCompiler(const SceneTree& tree, const AssetLibrary& assets, SceneProblems& problems)
        : tree_(tree), assets_(assets), problems_(problems) {}

    std::unique_ptr<SceneData> Compile();

private:
    const SceneTree& tree_;
    const AssetLibrary& assets_;
    SceneProblems& problems_;
};

}  // namespace engine
