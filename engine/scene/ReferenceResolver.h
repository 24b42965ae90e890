// Turns scene data's reference strings into checked references against the expanded scene.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneTree.h"

namespace engine {

class ClassInfo;
class Component;
struct MethodInfo;
struct TypeDesc;

// Turns the reference strings of scene data into SceneRefs against the expanded scene, checking
// that the named object exists (no step of the path missing or shared by two siblings) and holds
// something the field can take. Whether a component fits a reference type is asked of a sample
// instance of its class, made once per class and never placed in a world.
class ReferenceResolver {
public:
    // `objectIndex[node]` is the node's position in scene order.
    ReferenceResolver(const SceneTree& tree, const std::vector<int>& objectIndex);
    ~ReferenceResolver();

    // `text` for a field of reference type `refType`, written in `context`, on the object `holder`.
    // Empty text is none. On failure `why` says what is wrong (empty when already reported).
    std::optional<SceneRef> Resolve(const TypeDesc& refType, std::string_view text,
                                    TextContext context, int holder, std::string& why);

    struct MethodTarget {
        SceneRef ref;
        const ClassInfo* type = nullptr;
        const MethodInfo* method = nullptr;
    };
    // A binding's target: the named component, or the first component of the named object whose
    // class has `method`.
    std::optional<MethodTarget> ResolveMethod(std::string_view text, std::string_view method,
                                              TextContext context, int holder, std::string& why);

private:
    struct Named {
        int node = -1;
        bool hasType = false;
        std::string_view type;
    };
    std::optional<Named> FindNamed(std::string_view text, TextContext context, int holder,
                                   std::string& why) const;
    int ComponentNamed(int node, std::string_view type, std::string& why) const;
    bool Fits(const TypeDesc& refType, const ClassInfo& type);
    SceneRef Make(int node, int component) const;

    const SceneTree& tree_;
    const std::vector<int>& objectIndex_;
    std::map<const ClassInfo*, std::unique_ptr<Component>> samples_;
};

}  // namespace engine
