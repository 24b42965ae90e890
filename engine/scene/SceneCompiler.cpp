// The last step of reading a scene: objects in scene order, fields read by reflection.
#include "engine/scene/SceneCompiler.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/ValueParse.h"
#include "engine/scene/ValueReader.h"

namespace engine {

namespace {
// Flattens the expanded tree into SceneData. Compile fixes the scene order first, because the
// resolver translates tree nodes through that order, then copies each object and hands its field
// values to the ValueReader, which appends to the component's write list. Problems are collected
// and the loop goes on, so one run can report many mistakes.
std::string FieldNames(const ClassInfo& type) {
    std::string names;
    for (const FieldInfo& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
    return names.empty() ? "it has none" : "its fields: " + names;
}
}  // namespace

std::unique_ptr<SceneData> SceneCompiler::Compile() {
    const std::vector<int> order = tree_.PreOrder();
    // Inverts `order`: for {0, 2, 1}, node 2 gets position 1. It has to be complete before any
    // field is read, since a reference may point to a later object.
    std::vector<int> objectIndex(tree_.nodes.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i)
        objectIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);

    ReferenceResolver references(tree_, objectIndex);
    ValueReader reader(references, assets_, problems_);
    auto data = std::make_unique<SceneData>();
    data->objects.reserve(order.size());
    std::vector<FieldStep> path;
    for (int n : order) {
        const TreeNode& node = tree_.nodes[static_cast<std::size_t>(n)];
        ObjectData& object = data->objects.emplace_back();
        object.name = node.name;
        object.tag = node.tag;
        object.active = node.active;
        // Translates the parent from a node index to a scene position; -1 stays the mark of a
        // root.
        object.parent = node.parent < 0 ? -1 : objectIndex[static_cast<std::size_t>(node.parent)];
        object.position = node.position;
        object.rotation = node.rotation;
        object.scale = node.scale;
        for (const ComponentSource& source : node.components) {
            // Skipping moves later components down by one, while the resolver counts positions in
            // the tree's list. The two numberings agree only if nothing is skipped.
            if (!source.type) continue;  // reported where it was declared
            const ClassInfo& type = *source.type;
            ComponentData& component = object.components.emplace_back();
            component.type = &type;
            for (const FieldSource& f : source.fields) {
                ProblemSite site{f.context, n, type.name + "." + f.key};
                const FieldInfo* field = type.FindField(f.key);
                // FindField is asked first, so a reflected field called "enabled" is read as an
                // ordinary field.
                if (!field && f.key == "enabled" && type.isBehaviour) {
                    std::string why;
                    // A value that isn't a valid bool leaves `enabled` empty, and that is what
                    // triggers the report.
                    component.enabled = value_parse::Bool(*f.value, why);
                    if (!component.enabled) problems_.Add(site, why);
                    continue;
                }
                if (!field) {
                    problems_.Add(site, type.name + " has no field \"" + f.key + "\" (" +
                                            FieldNames(type) + ")");
                    continue;
                }
                // The buffer is reused between fields, so it is reset to the single step naming
                // this field.
                path.assign(1, FieldStep{field, 0});
                reader.Read(*field->type, *f.value, site, path, component.writes);
            }
        }
    }
    return data;
}

}  // namespace engine
