// Reflection of field types and plain record types: how values are read, written and copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Colour.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/EnumInfo.h"

namespace engine {

class GameObject;
struct TypeDesc;

// One reflected field: its name as scene data writes it, its type, and where it lives in an
// instance (`address` takes the instance's own address and gives the field's).
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void*)> address;
};

// A plain record type with reflected fields (a row of a level table, say).
struct StructDesc {
    std::string name;
    std::vector<FieldInfo> fields;
};

enum class TypeKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Colour,
    Ref,
    List,
    Struct,
    Asset
};

// What reflection knows of a field's type. The engine reads, writes, copies and validates values
// from this alone; games never parse or copy fields by hand.
struct TypeDesc {
    TypeKind kind{};
    std::string name;  // for messages: "float", "ProductType", "reference to ProductionPoint"
    const EnumDesc* enumDesc = nullptr;

    // References: read the target, set it, find a fitting target on a named object.
    Object* (*refGet)(const void* field) = nullptr;
    bool (*refSet)(void* field, Object* target) = nullptr;  // false when the target does not fit
    Object* (*refFindOn)(GameObject& object) = nullptr;
    bool (*refFits)(const Object& target) = nullptr;  // the target is of the referenced type

    // Lists.
    const TypeDesc* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t size) = nullptr;
    void* (*listAt)(void* list, std::size_t index) = nullptr;

    const StructDesc* structDesc = nullptr;

    // Named assets (AssetRef<Kind>): the kind, and the name and resolved file of a value.
    const AssetKind* assetKind = nullptr;
    void (*assetSet)(void* field, const std::string& name,
                     const std::filesystem::path& path) = nullptr;
    const std::string& (*assetName)(const void* field) = nullptr;
    const std::filesystem::path& (*assetPath)(const void* field) = nullptr;
};

template <class T>
class StructReflector;

template <class T>
concept ReflectedStruct = requires(StructReflector<T>& r) {
    T::Reflect(r);
};

template <class T>
Object* FindOn(GameObject& object);  // defined in GameObject.h

template <class T>
const TypeDesc& TypeOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class K>
struct IsAssetRef<AssetRef<K>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
TypeDesc Scalar(TypeKind kind, const char* name) {
    TypeDesc d;
    d.kind = kind;
    d.name = name;
    return d;
}

std::string TargetName(const char* mangled);

template <class T>
TypeDesc MakeRefDesc() {
    TypeDesc d;
    d.kind = TypeKind::Ref;
    d.name = "reference to " + TargetName(typeid(T).name());
    d.refGet = [](const void* f) -> Object* {
        T* t = static_cast<const Ref<T>*>(f)->get();
        return t;
    };
    d.refSet = [](void* f, Object* target) {
        T* t = target ? dynamic_cast<T*>(target) : nullptr;
        if (target && !t) return false;
        *static_cast<Ref<T>*>(f) = Ref<T>(t);
        return true;
    };
    d.refFindOn = &FindOn<T>;
    d.refFits = [](const Object& target) {
        if constexpr (std::is_base_of_v<T, Object>) return true;
        else return dynamic_cast<const T*>(&target) != nullptr;
    };
    return d;
}

template <class A>
TypeDesc MakeAssetDesc() {
    TypeDesc d;
    d.kind = TypeKind::Asset;
    d.assetKind = &A::kAssetKind;
    d.name = d.assetKind->kind;
    d.assetSet = [](void* f, const std::string& name, const std::filesystem::path& path) {
        *static_cast<A*>(f) = A(name, path);
    };
    d.assetName = [](const void* f) -> const std::string& {
        return static_cast<const A*>(f)->name();
    };
    d.assetPath = [](const void* f) -> const std::filesystem::path& {
        return static_cast<const A*>(f)->path();
    };
    return d;
}

template <class V>
TypeDesc MakeListDesc() {
    using E = typename IsVector<V>::Element;
    TypeDesc d;
    d.kind = TypeKind::List;
    d.element = &TypeOf<E>();
    d.name = "list of " + d.element->name;
    d.listSize = [](const void* l) { return static_cast<const V*>(l)->size(); };
    d.listResize = [](void* l, std::size_t n) { static_cast<V*>(l)->resize(n); };
    d.listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<V*>(l))[i]; };
    return d;
}

template <class T>
TypeDesc MakeStructDesc();

}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = [] {
        using detail::Scalar;
        if constexpr (std::is_same_v<T, bool>) return Scalar<T>(TypeKind::Bool, "bool");
        else if constexpr (std::is_same_v<T, std::int32_t>) return Scalar<T>(TypeKind::Int, "int");
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return Scalar<T>(TypeKind::Int64, "long");
        else if constexpr (std::is_same_v<T, float>) return Scalar<T>(TypeKind::Float, "float");
        else if constexpr (std::is_same_v<T, double>) return Scalar<T>(TypeKind::Double, "double");
        else if constexpr (std::is_same_v<T, std::string>)
            return Scalar<T>(TypeKind::String, "string");
        else if constexpr (std::is_same_v<T, glm::vec2>)
            return Scalar<T>(TypeKind::Vec2, "vector2");
        else if constexpr (std::is_same_v<T, glm::vec3>)
            return Scalar<T>(TypeKind::Vec3, "vector3");
        else if constexpr (std::is_same_v<T, glm::vec4>)
            return Scalar<T>(TypeKind::Vec4, "vector4");
        else if constexpr (std::is_same_v<T, glm::quat>)
            return Scalar<T>(TypeKind::Quat, "rotation");
        else if constexpr (std::is_same_v<T, Colour>) return Scalar<T>(TypeKind::Colour, "colour");
        else if constexpr (ReflectedEnum<T>) {
            static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
            TypeDesc d = Scalar<T>(TypeKind::Enum, "");
            d.enumDesc = &EnumDescOf<T>();
            d.name = d.enumDesc->typeName;
            return d;
        } else if constexpr (detail::IsRef<T>::value)
            return detail::MakeRefDesc<typename detail::IsRef<T>::Target>();
        else if constexpr (detail::IsVector<T>::value) return detail::MakeListDesc<T>();
        else if constexpr (detail::IsAssetRef<T>::value) return detail::MakeAssetDesc<T>();
        else if constexpr (ReflectedStruct<T>) return detail::MakeStructDesc<T>();
        else static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }();
    return desc;
}

// Lists the fields of a plain record type: `static void Reflect(StructReflector<Row>& r)`.
template <class T>
class StructReflector {
public:
    explicit StructReflector(StructDesc& desc) : desc_(desc) {}
    template <class F>
    StructReflector& Field(std::string name, F T::*member) {
        desc_.fields.push_back({std::move(name), &TypeOf<F>(), [member](void* self) -> void* {
                                    return &(static_cast<T*>(self)->*member);
                                }});
        return *this;
    }

private:
    StructDesc& desc_;
};

template <class T>
TypeDesc detail::MakeStructDesc() {
    static StructDesc structDesc = [] {
        StructDesc s;
        s.name = TargetName(typeid(T).name());
        StructReflector<T> r(s);
        T::Reflect(r);
        return s;
    }();
    TypeDesc d;
    d.kind = TypeKind::Struct;
    d.name = structDesc.name;
    d.structDesc = &structDesc;
    return d;
}

}  // namespace engine
