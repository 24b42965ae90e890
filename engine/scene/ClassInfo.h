// Reflection of component classes: their fields, methods and hooks, and the class registry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

class GameObject;
template <class T>
class Reflector;

// The argument a scene binding or a delayed call passes to a reflected method.
enum class ArgKind { None, Int, Float, String, Bool, Object };
struct MethodArg {
    ArgKind kind = ArgKind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool boolValue = false;
    Object* object = nullptr;
};

// A method that scene data may name (button events, delayed calls).
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const TypeDesc* objectType = nullptr;  // for ArgKind::Object: the reference type taken
    std::function<void(Component&, const MethodArg&)> call;
};

// Which lifecycle hooks a class overrides, so the frame loop only visits those who need it.
enum HookBits : std::uint32_t { kEachFrame = 1, kEachPhysicsStep = 2, kLateFrame = 4 };

// Everything the engine knows of a component class: its name in scene data, how to make one,
// its reflected fields in declaration order, its reflected methods, its execution order.
class ClassInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    void* (*self)(Component&) = nullptr;  // the instance address fields are relative to
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    int executionOrder = 0;
    std::uint32_t hooks = 0;
    bool isBehaviour = false;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    void* FieldAddress(const FieldInfo& field, Component& instance) const {
        return field.address(self(instance));
    }

    template <class T>
    static ClassInfo Build(std::string name, void (*reflect)(Reflector<T>&));
};

// The one list of a class's authored fields and public methods, written once per class:
//   ENGINE_REFLECT(CustomerManager) {
//       r.Field("customerMovingSpeed", &CustomerManager::customerMovingSpeed)
//        .Method("AddOneCustomer", &CustomerManager::AddOneCustomer)
//        .ExecutionOrder(-100);
//   }
template <class T>
class Reflector {
public:
    explicit Reflector(ClassInfo& info) : info_(info) {}

    template <class C, class F>
    Reflector& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({std::move(name), &TypeOf<F>(), [member](void* self) -> void* {
                                    return &(static_cast<T*>(self)->*member);
                                }});
        return *this;
    }

    template <class C>
    Reflector& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        return Add(std::move(name), ArgKind::None, nullptr,
                   [method](Component& c, const MethodArg&) { (Cast(c).*method)(); });
    }
    template <class C, class A>
    Reflector& Method(std::string name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, int>)
            return Add(
                std::move(name), ArgKind::Int, nullptr,
                [method](Component& c, const MethodArg& a) { (Cast(c).*method)(a.intValue); });
        else if constexpr (std::is_same_v<Arg, float>)
            return Add(
                std::move(name), ArgKind::Float, nullptr,
                [method](Component& c, const MethodArg& a) { (Cast(c).*method)(a.floatValue); });
        else if constexpr (std::is_same_v<Arg, bool>)
            return Add(
                std::move(name), ArgKind::Bool, nullptr,
                [method](Component& c, const MethodArg& a) { (Cast(c).*method)(a.boolValue); });
        else if constexpr (std::is_same_v<Arg, std::string> ||
                           std::is_same_v<Arg, std::string_view>)
            return Add(
                std::move(name), ArgKind::String, nullptr,
                [method](Component& c, const MethodArg& a) { (Cast(c).*method)(a.stringValue); });
        else if constexpr (detail::IsRef<Arg>::value) {
            using Target = typename detail::IsRef<Arg>::Target;
            return Add(
                std::move(name), ArgKind::Object, &TypeOf<Arg>(),
                [method](Component& c, const MethodArg& a) {
                    (Cast(c).*method)(Arg(a.object ? dynamic_cast<Target*>(a.object) : nullptr));
                });
        } else
            static_assert(sizeof(A) == 0,
                          "a reflected method takes nothing, int, float, bool, string or a Ref");
    }

    Reflector& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    // Lists a reflected base class's fields and methods first, as declaration order has them.
    template <class B>
    Reflector& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const ClassInfo& base = B::Class();
        for (const FieldInfo& f : base.fields)
            info_.fields.push_back({f.name, f.type, [addr = f.address](void* self) {
                                        return addr(static_cast<B*>(static_cast<T*>(self)));
                                    }});
        for (const MethodInfo& m : base.methods) info_.methods.push_back(m);
        info_.executionOrder = base.executionOrder;
        return *this;
    }

private:
    static T& Cast(Component& c) { return static_cast<T&>(c); }
    Reflector& Add(std::string name, ArgKind arg, const TypeDesc* objectType,
                   std::function<void(Component&, const MethodArg&)> call) {
        info_.methods.push_back({std::move(name), arg, objectType, std::move(call)});
        return *this;
    }
    ClassInfo& info_;
};

namespace detail {
template <class T, class Hook>
constexpr bool Overrides(Hook) {
    return !std::is_same_v<Hook, void (Behaviour::*)()>;
}
}  // namespace detail

template <class T>
ClassInfo ClassInfo::Build(std::string name, void (*reflect)(Reflector<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    ClassInfo info;
    info.name = std::move(name);
    if constexpr (!std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        info.isBehaviour = true;
        if (detail::Overrides<T>(&T::EachFrame)) info.hooks |= kEachFrame;
        if (detail::Overrides<T>(&T::EachPhysicsStep)) info.hooks |= kEachPhysicsStep;
        if (detail::Overrides<T>(&T::LateFrame)) info.hooks |= kLateFrame;
    }
    Reflector<T> r(info);
    reflect(r);
    return info;
}

// Component classes by their scene-data name.
class ClassRegistry {
public:
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo& Add(std::unique_ptr<ClassInfo> info);
    static std::vector<const ClassInfo*> All();
};

}  // namespace engine

// In a component class's body: declares its reflection. Hooks may stay private.
#define ENGINE_CLASS(T)                        \
public:                                        \
    static const ::engine::ClassInfo& Class(); \
                                               \
private:                                       \
    friend class ::engine::ClassInfo;          \
    static void Reflect(::engine::Reflector<T>& r)

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// In the class's source file, in its namespace: registers the class under its name and opens the
// body of its field and method list, which names the reflector `r`.
#define ENGINE_REFLECT(T)                                                                  \
    const ::engine::ClassInfo& T::Class() {                                                \
        static const ::engine::ClassInfo& info =                                           \
            ::engine::ClassRegistry::Add(std::make_unique<::engine::ClassInfo>(            \
                ::engine::ClassInfo::Build<T>(#T, &T::Reflect)));                          \
        return info;                                                                       \
    }                                                                                      \
    namespace {                                                                            \
    [[maybe_unused]] const bool ENGINE_CONCAT(registered_, __LINE__) = (T::Class(), true); \
    }                                                                                      \
    void T::Reflect([[maybe_unused]] ::engine::Reflector<T>& r)
