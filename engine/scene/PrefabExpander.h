// Turns a scene document into a scene tree, expanding every prefab instance in place.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneProblems.h"
#include "engine/scene/SceneTree.h"

namespace engine {

class AssetLibrary;
class JsonValue;

// Turns a scene document into a SceneTree: reads each object's properties and component list,
// and expands every prefab instance in place (the prefab's root becomes the instance's object),
// then applies the instance's own properties, its "set" overrides, and its added components and
// children. Prefab files are read once per scene. A prefab that uses itself, however indirectly,
// is refused; so is nesting past kMaxDepth (objects and prefab levels together) or a scene past
// kMaxObjects, so that any input ends quickly.
class PrefabExpander {
public:
    static constexpr int kMaxDepth = 128;
    static constexpr std::size_t kMaxObjects = 100000;

    PrefabExpander(const AssetLibrary& assets, SceneTree& tree, SceneProblems& problems)
        : assets_(assets), tree_(tree), problems_(problems) {}

    void ExpandScene(const JsonValue& document);

private:
    struct Prefab {
        int file = 0;
        const JsonValue* root = nullptr;  // none when the file is missing or broken
    };

    int ExpandObject(const JsonValue& object, TextContext context, int parent, int depth,
                     const std::string& where);
    void FillObject(int node, const JsonValue& object, TextContext context, int depth);
    // False when the prefab could not be expanded (the problem is reported).
    bool ExpandPrefab(int node, const JsonValue& name, TextContext context, int depth);
    const Prefab& Load(const std::string& name);
    void CheckKeys(int node, const JsonValue& object, TextContext context);
    void ReadProperties(int node, const JsonValue& object, TextContext context, bool overriding);
    void ReadComponents(int node, const JsonValue& list, TextContext context);
    void ApplyOverrides(int instance, const JsonValue& set, TextContext context,
                        const std::string& prefab);
    void Override(int instance, const JsonValue::Member& entry, TextContext context,
                  const std::string& prefab);
    void Report(TextContext context, int node, std::string subject, std::string what);

    const AssetLibrary& assets_;
    SceneTree& tree_;
    SceneProblems& problems_;
    std::map<std::string, Prefab, std::less<>> prefabs_;
    std::vector<std::string> expanding_;  // the chain of prefabs being expanded, outermost first
    bool tooMany_ = false;
};

}  // namespace engine
