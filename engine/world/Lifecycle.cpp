// Calls the lifecycle hooks of a world's behaviours in order, batched for loads and clones.
#include "engine/world/Lifecycle.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Drives each behaviour from creation to destruction by flags kept on the behaviour itself. Wake
// runs OnCreate once and leads to Enable, which queues the behaviour for RunPendingFirstFrames;
// RunList calls a frame hook only after that first frame and while enabled. Changes to an object's
// activity or a behaviour's enabled state go through the same Enable and Disable. Retire marks a
// subtree destroyed, and Compact must then clear the lists before the behaviours are freed.
bool RunsBefore(const Behaviour* a, const Behaviour* b) {
    // Only the class order: the sorts are stable, so ties keep creation order.
    return a->classInfo().executionOrder < b->classInfo().executionOrder;
}

// Appends and puts off the sorting to the next RunList. Adding order 5 after 10 clears the flag;
// adding 10 after 10 leaves it set.
void AddSorted(std::vector<Behaviour*>& list, bool& sorted, Behaviour& b) {
    if (!list.empty() && RunsBefore(&b, list.back())) sorted = false;
    list.push_back(&b);
}

// Returns a new list, so a hook that adds components does not disturb the caller's loop.
std::vector<Behaviour*> BehavioursOf(const GameObject& object) {
    std::vector<Behaviour*> found;
    for (const auto& c : object.components())
        if (c->classInfo().isBehaviour) found.push_back(static_cast<Behaviour*>(c.get()));
    return found;
}

// Stops at an object whose state stays the same, since nothing below it can change either: a child
// switched off by itself keeps its subtree off when the parent turns on. Parents come before their
// children.
void CollectChanged(GameObject& object, bool active, std::vector<GameObject*>& changed) {
    bool now = object.activeSelf() && active;
    if (now == object.activeInHierarchy()) return;
    changed.push_back(&object);
    for (Transform* child : object.transform().children())
        CollectChanged(child->gameObject(), now, changed);
}
}  // namespace

void Lifecycle::ObjectCreated(GameObject& object) {
    if (inBatch()) batchObjects_.push_back(&object);
    else Place(object);
}

// Reads the parent's state, so the parent must be placed first; batchObjects_ keeps creation
// order, which gives that for trees built from the top down.
void Lifecycle::Place(GameObject& object) {
    object.placed_ = true;
    const Transform* parent = object.transform().parent();
    object.activeInHierarchy_ =
        object.activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
}

void Lifecycle::BehaviourAdded(Behaviour& b) {
    b.sequence_ = world_.nextSequence_++;
    std::uint32_t hooks = b.classInfo().hooks;
    if (hooks & kEachFrame) AddSorted(eachFrame_, eachFrameSorted_, b);
    if (hooks & kEachPhysicsStep) AddSorted(physicsStep_, physicsSorted_, b);
    if (hooks & kLateFrame) AddSorted(late_, lateSorted_, b);
    // Inside a batch a new object is not placed yet, so its behaviours wait for EndBatch.
    if (b.gameObject().placed_ && b.gameObject().activeInHierarchy()) Wake(b);
}

void Lifecycle::EndBatch() {
    // Only the outermost batch wakes anything.
    if (--batchDepth_ > 0) return;
    std::vector<GameObject*> objects;
    // Emptied before any hook runs, so a hook that opens a batch of its own starts with a fresh
    // list.
    objects.swap(batchObjects_);
    std::vector<Behaviour*> waking;
    for (GameObject* object : objects) {
        Place(*object);
        if (!object->activeInHierarchy()) continue;
        for (Behaviour* b : BehavioursOf(*object)) waking.push_back(b);
    }
    std::stable_sort(waking.begin(), waking.end(), RunsBefore);
    // An earlier hook may have deactivated the object; RefreshActive wakes its behaviours if it is
    // activated later.
    for (Behaviour* b : waking)
        if (b->gameObject().activeInHierarchy()) Wake(*b);
}

void Lifecycle::Wake(Behaviour& b) {
    if (b.created_ || b.destroyed_) return;
    // Set before the hook, so a change of state made inside OnCreate cannot run it twice.
    b.created_ = true;
    world_.CallGuarded(b, "OnCreate", [&] { b.OnCreate(); });
    if (b.enabled_ && b.gameObject().activeInHierarchy()) Enable(b);
}

void Lifecycle::Enable(Behaviour& b) {
    if (b.enableCalled_ || b.destroyed_) return;
    b.enableCalled_ = true;
    world_.CallGuarded(b, "OnEnable", [&] { b.OnEnable(); });
    // Queued at most once, however often the behaviour is toggled before its first frame.
    if (!b.firstFrameDone_ && !b.firstFramePending_) {
        b.firstFramePending_ = true;
        pendingFirstFrame_.push_back(&b);
    }
}

void Lifecycle::Disable(Behaviour& b) {
    // OnDisable runs only to match an earlier OnEnable.
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    world_.CallGuarded(b, "OnDisable", [&] { b.OnDisable(); });
    // After the hook, so routines that OnDisable itself starts are stopped too.
    world_.scheduler().StopAll(b);
    b.listens_.clear();
}

void Lifecycle::RefreshActive(GameObject& object) {
    if (!object.placed_) return;
    const Transform* parent = object.transform().parent();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    std::vector<GameObject*> changed;
    CollectChanged(object, parentActive, changed);
    if (changed.empty()) return;
    // One value fits all: a child is collected only below a parent that changed, and changes the
    // same way. The flags are all set before the first hook, so hooks see the new state of the
    // whole subtree.
    bool active = !object.activeInHierarchy();
    for (GameObject* o : changed) o->activeInHierarchy_ = active;
    // Hooks may change the hierarchy again; each call re-checks the object's state first.
    for (GameObject* o : changed)
        for (Behaviour* b : BehavioursOf(*o)) {
            if (o->activeInHierarchy() != active) break;
            if (!active) Disable(*b);
            else if (!b->created_) Wake(*b);
            else if (b->enabled_) Enable(*b);
        }
}

void Lifecycle::EnabledChanged(Behaviour& b) {
    if (!b.created_ || !b.gameObject().activeInHierarchy()) return;
    if (b.enabled_) Enable(b);
    else Disable(b);
}

void Lifecycle::RunPendingFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    std::vector<Behaviour*> pending;
    // Behaviours enabled by these hooks go to the new list and wait for the next call.
    pending.swap(pendingFirstFrame_);
    std::stable_sort(pending.begin(), pending.end(), RunsBefore);
    for (Behaviour* b : pending) {
        b->firstFramePending_ = false;
        if (b->firstFrameDone_ || !b->isActiveAndEnabled())
            continue;  // pending again on its next enable
        // Never cleared here, so disabling and enabling again brings no second first frame.
        b->firstFrameDone_ = true;
        world_.CallGuarded(*b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
    }
}

void Lifecycle::RunList(std::vector<Behaviour*>& list, bool& sorted, std::string_view hook,
                        void (Behaviour::*fn)()) {
    if (!sorted) {
        std::stable_sort(list.begin(), list.end(), RunsBefore);
        sorted = true;
    }
    // By index, to the length at the start: behaviours added meanwhile have not had their first
    // frame. Between hooks, "OnEnable ran and OnDisable has not since" is exactly
    // isActiveAndEnabled(), and it reads from the behaviour alone, not from its object as well.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b->firstFrameDone_ && b->enableCalled_)
            world_.CallGuarded(*b, hook, [&] { (b->*fn)(); });
    }
}

void Lifecycle::RunEachFrame() {
    RunList(eachFrame_, eachFrameSorted_, "EachFrame", &Behaviour::EachFrame);
}
void Lifecycle::RunPhysicsStep() {
    RunList(physicsStep_, physicsSorted_, "EachPhysicsStep", &Behaviour::EachPhysicsStep);
}
void Lifecycle::RunLate() { RunList(late_, lateSorted_, "LateFrame", &Behaviour::LateFrame); }

void Lifecycle::Retire(GameObject& root) {
    RetireTree(root, true);
    RetireTree(root, false);
    needsCompact_ = true;
}

// Two passes over the subtree: every OnDisable first, then every OnDestroy.
void Lifecycle::RetireTree(GameObject& object, bool disable) {
    for (Behaviour* b : BehavioursOf(object)) {
        // A child destroyed earlier than its parent is met again in the parent's subtree and must
        // not get OnDestroy twice.
        if (b->destroyed_) continue;
        if (disable) {
            Disable(*b);
            continue;
        }
        b->destroyed_ = true;
        // A behaviour that never woke, on an object never active, gets no OnDestroy.
        if (b->created_) world_.CallGuarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        world_.scheduler().Forget(*b);
    }
    // A copy, since the hooks may reparent children during the walk.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) RetireTree(child->gameObject(), disable);
}

// Erasing keeps the remaining order, so the sorted flags stay true.
void Lifecycle::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    auto gone = [](const Behaviour* b) { return b->destroyed_; };
    std::erase_if(eachFrame_, gone);
    std::erase_if(physicsStep_, gone);
    std::erase_if(late_, gone);
    std::erase_if(pendingFirstFrame_, gone);
}

}  // namespace engine
