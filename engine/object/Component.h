// Something attached to a scene object, with its class's reflection.
#pragma once

#include "engine/object/Object.h"

namespace engine {

class ClassInfo;
class GameObject;
class Transform;
class World;

// Something attached to a scene object: engine components (colliders, renderers) and, through
// Behaviour, the game's classes. Its class's reflection (fields, methods) is `classInfo()`.
class Component : public Object {
public:
    Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ClassInfo& classInfo() const { return *classInfo_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
};

}  // namespace engine
