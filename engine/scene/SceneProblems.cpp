// The problems found while reading one scene, put into words once every name is final.
#include "engine/scene/SceneProblems.h"

#include <unordered_set>

namespace engine {

namespace {
// The text with every mention of `path` left out: a message about a prefab's text that names the
// instance's own path reads the same for every instance.
std::string WithoutPath(std::string text, const std::string& path) {
    if (path.empty()) return text;
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.erase(at, path.size());
    return text;
}
}  // namespace

void SceneProblems::Add(ProblemSite site, std::string what) {
    if (entries_.size() >= kMaxKept) {
        ++dropped_;
        return;
    }
    entries_.push_back({std::move(site), std::move(what)});
}

std::vector<std::string> SceneProblems::Render(const SceneTree& tree) const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    std::size_t hidden = dropped_;
    for (const Entry& e : entries_) {
        const TextContext& c = e.site.context;
        std::string path = e.site.node >= 0 ? tree.PathOf(e.site.node) : "";
        std::string file = tree.files.empty() ? "scene" : tree.files.front();
        std::string key;
        if (c.file > 0) {
            file += " (prefab " + tree.files[c.file] + ")";
            // The same text reached through two instances differs only in the instance's path.
            std::string root = c.root >= 0 ? tree.PathOf(c.root) : "";
            std::string inside =
                path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
            key = std::to_string(c.file) + "|" + inside + "|" + e.site.subject + "|" +
                  WithoutPath(e.what, root);
        }
        std::string where = path;
        if (!e.site.subject.empty()) where += (where.empty() ? "" : " ") + e.site.subject;
        std::string message = file + ": " + (where.empty() ? "" : where + ": ") + e.what;
        if (!seen.insert(key.empty() ? message : key).second) continue;
        if (out.size() >= kMaxShown) {
            ++hidden;
            continue;
        }
        out.push_back(std::move(message));
    }
    if (hidden > 0) out.push_back("... and " + std::to_string(hidden) + " more problems");
    return out;
}

}  // namespace engine
