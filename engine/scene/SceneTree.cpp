// A scene's objects as expanded from its text, each value with the context it resolves in.
#include "engine/scene/SceneTree.h"

#include <algorithm>

namespace engine {

// Stores the object hierarchy as one array of nodes linked by index, and answers questions about
// paths and order. AddNode links each node both ways: PathOf climbs the parent links, while
// PreOrder and FindBelow go down through roots and children. Setting a component field replaces
// the entry with the same key in its place, so keys stay unique.
void ComponentSource::Set(FieldSource field) {
    for (FieldSource& f : fields)
        if (f.key == field.key) {
            f = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

int SceneTree::AddNode(int parent) {
    // Callers should hold the index, not a reference: growing the array can move every node.
    int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    nodes.back().parent = parent;
    (parent < 0 ? roots : nodes[parent].children).push_back(index);
    return index;
}

std::string SceneTree::PathOf(int node) const {
    std::vector<int> chain;
    for (int n = node; n >= 0; n = nodes[n].parent) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + nodes[*it].name;
    return path;
}

std::vector<int> SceneTree::PreOrder() const {
    std::vector<int> order;
    order.reserve(nodes.size());
    // Pushed in reverse so the first comes off the stack first: roots A and B, with C and D under
    // A, give A, C, D, B.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        order.push_back(n);
        const std::vector<int>& children = nodes[n].children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

int SceneTree::FindBelow(int from, std::string_view path, std::string& why) const {
    int at = from;
    while (true) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // Catches an empty path and a leading, doubled or trailing slash, so text from PathOf,
        // which starts with "/", is not accepted here as it stands.
        if (name.empty()) {
            why = "an empty name between slashes";
            return -1;
        }
        const std::vector<int>& children = ChildrenOf(at);
        auto named = [&](int c) { return nodes[c].name == name; };
        auto count = std::count_if(children.begin(), children.end(), named);
        std::string where = at < 0 ? "the scene root" : PathOf(at);
        if (count == 0) {
            why = where + " has no child named \"" + std::string(name) + "\"";
            return -1;
        }
        if (count > 1) {
            why = where + " has " + std::to_string(count) + " children named \"" +
                  std::string(name) + "\", so the path is ambiguous";
            return -1;
        }
        at = *std::find_if(children.begin(), children.end(), named);
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace engine
