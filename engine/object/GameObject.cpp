// A scene object: name, tag, active flag, transform and attached components.
#include "engine/object/GameObject.h"

#include "engine/object/Fault.h"
#include "engine/world/World.h"

namespace engine {

// Ties an object's active flag and components to the world's lifecycle: SetActive and Attach
// change the object first and then report to it. Both ways of adding a component end in Attach.
GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.lifecycle().RefreshActive(*this);
}

std::string GameObject::path() const {
    std::string p;
    // Walks from leaf to root, so each name goes in front: "/Slot2" becomes "/Station1/Slot2".
    for (const Transform* t = &transform_; t; t = t->parent())
        p.insert(0, "/" + t->gameObject().name());
    return p;
}

Component& GameObject::AddComponent(const ClassInfo& info) {
    if (!info.create) throw Fault("the class " + info.name + " cannot be added: it is abstract");
    auto component = info.create();
    Component& added = *component;
    Attach(std::move(component), info);
    return added;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ClassInfo& info) {
    // Set before BehaviourAdded, since world() and classInfo() dereference these pointers.
    component->owner_ = this;
    component->classInfo_ = &info;
    components_.push_back(std::move(component));
    if (info.isBehaviour)
        world_.lifecycle().BehaviourAdded(static_cast<Behaviour&>(*components_.back()));
}

}  // namespace engine
