// A scene read from its JSON file, prefabs expanded and every value checked, ready to build.
#include "engine/scene/SceneData.h"

#include "engine/object/GameObject.h"

namespace engine {

namespace {
// Carries out field writes on live components. Apply follows a write's path from the component to
// an address and a type description, and Write stores the value there according to the type's
// kind. Both work on untyped memory, so the address and the type must advance together at each
// step. A value whose variant alternative doesn't match the kind is not written.
template <class T>
void Put(void* at, const SceneValue& value) {
    if (const T* v = std::get_if<T>(&value)) *static_cast<T*>(at) = *v;
}

// Object -1 or an index out of range gives null, and component -1 gives the object itself. For
// example, {2, 0} is the first component of the third object made.
Object* Target(const SceneRef& ref, const std::vector<GameObject*>& made) {
    if (ref.object < 0 || static_cast<std::size_t>(ref.object) >= made.size()) return nullptr;
    GameObject& object = *made[static_cast<std::size_t>(ref.object)];
    if (ref.component < 0) return &object;
    const auto& components = object.components();
    auto index = static_cast<std::size_t>(ref.component);
    return index < components.size() ? components[index].get() : nullptr;
}

void Write(const TypeDesc& type, void* at, const SceneValue& value,
           const std::vector<GameObject*>& made) {
    switch (type.kind) {
        case TypeKind::Bool: return Put<bool>(at, value);
        case TypeKind::Int:
        // Enums share the `std::int32_t` path because their values are stored as ints, so an enum
        // field must have that size.
        case TypeKind::Enum: return Put<std::int32_t>(at, value);
        case TypeKind::Int64: return Put<std::int64_t>(at, value);
        case TypeKind::Float: return Put<float>(at, value);
        case TypeKind::Double: return Put<double>(at, value);
        case TypeKind::String: return Put<std::string>(at, value);
        case TypeKind::Vec2: return Put<glm::vec2>(at, value);
        case TypeKind::Vec3: return Put<glm::vec3>(at, value);
        case TypeKind::Vec4: return Put<glm::vec4>(at, value);
        case TypeKind::Quat: return Put<glm::quat>(at, value);
        case TypeKind::Colour: return Put<Colour>(at, value);
        case TypeKind::Ref:
            // A reference to none still calls `refSet`, with null, and so replaces whatever the
            // class put in the field.
            if (const SceneRef* r = std::get_if<SceneRef>(&value))
                type.refSet(at, Target(*r, made));
            return;
        case TypeKind::Asset:
            if (const SceneAsset* a = std::get_if<SceneAsset>(&value))
                type.assetSet(at, a->name, a->path);
            return;
        case TypeKind::List:
            if (const ListLength* n = std::get_if<ListLength>(&value)) {
                type.listResize(at,
                                0);  // fresh elements: defaults, not what the class started with
                type.listResize(at, n->length);
            }
            return;
        case TypeKind::Struct: return;  // written field by field
    }
}
}  // namespace

// A path such as {slots}, {index 2}, {price} goes from the component to the list, then to its
// third element, then to that element's field. An empty path, or one that doesn't start with a
// field, writes nothing.
void SceneData::Apply(const FieldWrite& write, Component& component,
                      const std::vector<GameObject*>& made) {
    if (write.path.empty() || !write.path.front().field) return;
    const FieldInfo& first = *write.path.front().field;
    const TypeDesc* type = first.type;
    void* at = component.classInfo().FieldAddress(first, component);
    for (std::size_t i = 1; i < write.path.size(); ++i) {
        const FieldStep& step = write.path[i];
        if (step.field) {
            at = step.field->address(at);
            type = step.field->type;
        } else {
            // The size is checked against the live list, so the ListLength write must already have
            // been applied. With three elements, index 3 ends the walk with nothing written.
            if (type->kind != TypeKind::List || step.index >= type->listSize(at)) return;
            at = type->listAt(at, step.index);
            // From here on the type describes the element, which the next step or the final Write
            // relies on.
            type = type->element;
        }
    }
    Write(*type, at, write.value, made);
}

}  // namespace engine
