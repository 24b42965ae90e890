// Copies reflected field values between components, re-pointing references within a clone.
#include "engine/scene/FieldCopy.h"

#include "engine/scene/ClassInfo.h"

namespace engine {

namespace {
// Copies reflected data by switching on each value's TypeDesc kind: plain values go through a
// typed assignment, lists and structs recurse down to their parts, and references and assets go
// through their type's accessors. CopyFields walks a class's field list and hands each pair of
// addresses to CopyValue. The same remap travels through the whole recursion, so a reference deep
// inside a list of structs is re-pointed too.
template <class T>
void Assign(const void* from, void* to) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}
}  // namespace

void CopyValue(const TypeDesc& type, const void* from, void* to, const RemapTarget& remap) {
    switch (type.kind) {
        case TypeKind::Bool: return Assign<bool>(from, to);
        case TypeKind::Int:
        // Enums share the Int case, so a reflected enum must be stored in 32 bits, as those of
        // ENGINE_ENUM are.
        case TypeKind::Enum: return Assign<std::int32_t>(from, to);
        case TypeKind::Int64: return Assign<std::int64_t>(from, to);
        case TypeKind::Float: return Assign<float>(from, to);
        case TypeKind::Double: return Assign<double>(from, to);
        case TypeKind::String: return Assign<std::string>(from, to);
        case TypeKind::Vec2: return Assign<glm::vec2>(from, to);
        case TypeKind::Vec3: return Assign<glm::vec3>(from, to);
        case TypeKind::Vec4: return Assign<glm::vec4>(from, to);
        case TypeKind::Quat: return Assign<glm::quat>(from, to);
        case TypeKind::Colour: return Assign<Colour>(from, to);
        // Whatever refGet yields goes to remap, null included, so remap must accept null.
        case TypeKind::Ref: type.refSet(to, remap(type.refGet(from))); return;
        case TypeKind::List: {
            std::size_t n = type.listSize(from);
            // Sized before the loop, because listAt needs an element to point at in the target.
            type.listResize(to, n);
            for (std::size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.listAt(const_cast<void*>(from), i),
                          type.listAt(to, i), remap);
            return;
        }
        case TypeKind::Asset: type.assetSet(to, type.assetName(from), type.assetPath(from)); return;
        case TypeKind::Struct:
            for (const FieldInfo& f : type.structDesc->fields)
                CopyValue(*f.type, f.address(const_cast<void*>(from)), f.address(to), remap);
            return;
    }
}

void CopyFields(const ClassInfo& info, const Component& from, Component& to,
                const RemapTarget& remap) {
    Component& source =
        const_cast<Component&>(from);  // read only: the accessors are shared with writers
    for (const FieldInfo& f : info.fields)
        CopyValue(*f.type, info.FieldAddress(f, source), info.FieldAddress(f, to), remap);
}

}  // namespace engine
