// The problems found while reading one scene, put into words once every name is final.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneTree.h"

namespace engine {

// Where a problem lies: the text it is written in, the object it concerns (-1: none) and what on
// that object ("ProductionPoint.productType", "position", "components[2]"; may be empty).
struct ProblemSite {
    TextContext context;
    int node = -1;
    std::string subject;
};

// The problems found while reading one scene. They are kept with object indices and put into
// words only at the end, once every name is final (an instance renames its prefab's root).
// Messages read `<file>: <object path> <subject>: <what is wrong>`; a problem in a prefab's text
// names the prefab file after the scene file. A problem in a prefab used twice is reported once.
class SceneProblems {
public:
    static constexpr std::size_t kMaxKept = 10000;  // beyond this, only counted
    static constexpr std::size_t kMaxShown = 200;

    void Add(ProblemSite site, std::string what);
    bool empty() const { return entries_.empty() && dropped_ == 0; }
    std::vector<std::string> Render(const SceneTree& tree) const;

private:
    struct Entry {
        ProblemSite site;
        std::string what;
    };
    std::vector<Entry> entries_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
