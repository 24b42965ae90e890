// A scene's objects as expanded from its text, each value with the context it resolves in.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/JsonValue.h"

namespace engine {

class ClassInfo;

// Where a piece of scene text was written: the file (0 is the scene; others are prefab files) and
// the object its relative references start from (-1: the scene root; in a prefab file, the root
// of the instance being expanded).
struct TextContext {
    int file = 0;
    int root = -1;
};

// A field value as written, with the context its references resolve in. A prefab override
// replaces the prefab's own entry for that key.
struct FieldSource {
    std::string key;
    const JsonValue* value = nullptr;
    TextContext context;
};

struct ComponentSource {
    std::string className;
    const ClassInfo* type = nullptr;  // none when the class is unknown (already reported)
    std::vector<FieldSource> fields;

    void Set(FieldSource field);
};

struct TreeNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentSource> components;
};

// A scene with its prefabs expanded: every object it will create, each component with its field
// values still as text. Nodes are addressed by index; the documents the values point into live
// here too.
class SceneTree {
public:
    std::vector<std::string> files;   // names for messages; [0] is the scene file
    std::deque<JsonValue> documents;  // the parsed files, kept for the FieldSource pointers
    std::vector<TreeNode> nodes;
    std::vector<int> roots;

    int AddNode(int parent);
    // "/Island/Station1/Slot2".
    std::string PathOf(int node) const;
    // Scene order: parents before children, children in order.
    std::vector<int> PreOrder() const;

    // The object at `path` ("A/B", one child name per step) below `from` (-1: the scene root).
    // On failure `why` says which step failed: a missing name, or a name that two siblings share.
    int FindBelow(int from, std::string_view path, std::string& why) const;

private:
    const std::vector<int>& ChildrenOf(int node) const {
        return node < 0 ? roots : nodes[node].children;
    }
};

}  // namespace engine
