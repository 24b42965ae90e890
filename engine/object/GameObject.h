// A scene object: name, tag, active flag, transform and attached components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

class World;

// A scene object: a name, a tag, an active flag, a transform and attached components.
// It belongs to a World; create it with World::CreateObject, clone it with World::Instantiate and
// end it with World::Destroy (deferred to the end of the frame).
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs OnCreate/OnEnable (or OnDisable) on the behaviours whose object changes its
    // active-in-hierarchy state, parents before children.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // "/Island/Station1/Slot2": the names from the scene root down.
    std::string path() const;
    // Counts up from 1 in the order the world made its objects: scene order for a loaded scene,
    // and the same from run to run.
    std::uint64_t creationOrder() const { return sequence_; }
    // Destroy has been requested; the object still reads as alive until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // This object's component of type T, else the nearest ancestor's.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    // This object's, else the first found among its descendants (depth first, in child order).
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) return found;
        for (const Transform* child : transform_.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
        return nullptr;
    }

    template <class T>
    T& AddComponent() {
        auto owned = std::make_unique<T>();
        T& added = *owned;
        Attach(std::move(owned), T::Class());
        return added;
    }
    // Adds a component of a class found by its reflected name (scene loading, cloning).
    Component& AddComponent(const ClassInfo& info);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Lifecycle;
    void Attach(std::unique_ptr<Component> component, const ClassInfo& info);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the lifecycle once the object is placed in a world
    bool destroyPending_ = false;
    bool persistent_ = false;  // survives scene loads (roots only)
    bool placed_ = false;      // its batch has ended: hooks run for it
    std::uint64_t sequence_ = 0;
    std::size_t storeIndex_ = 0;  // position in the world's object store
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

// Used by reflection to resolve a reference field of type Ref<T> on a named object.
template <class T>
Object* FindOn(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) return &object;
    else return object.GetComponent<T>();
}

}  // namespace engine
