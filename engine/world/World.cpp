// The running game: every scene object, the engine services and the frame loop.
#include "engine/world/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/clock/ProfileClock.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/FieldCopy.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// Unflushed saved values reach the disk at the latest this long after they were written.
constexpr double kAutosaveSeconds = 2.0;
// With the scaled delta capped (Time) and the default step this is never reached; it bounds a
// frame whose fixed step was set very small. Time past it is dropped, not carried to later frames.
constexpr int kMaxPhysicsStepsPerFrame = 64;
}  // namespace

// A seed of 0 asks for one from the clock. The memory store serves until SetPrefs replaces it.
World::World(WorldSettings settings)
    : settings_(std::move(settings)), prefs_(std::make_unique<MemoryPrefsStore>(log_)) {
    // The seed drawn from the clock is kept, so that a run can say which it played.
    if (settings_.seed == 0) settings_.seed = static_cast<std::uint64_t>(std::time(nullptr));
    random_.Seed(settings_.seed);
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    tearingDown_ = true;
    // A copy, since OnDestroy hooks may change roots_. All roots are retired before the first is
    // freed, so a hook can still reach objects in other trees.
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) lifecycle_.Retire(*root);
    lifecycle_.Compact();
    for (GameObject* root : roots) ReleaseTree(*root);
}

void World::SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

// storeIndex_ lets ReleaseTree remove the object without a search. The parent is linked before
// ObjectCreated, which derives the active state from it.
GameObject& World::CreateObject(std::string name, Transform* parent) {
    store_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *store_.back();
    object.storeIndex_ = store_.size() - 1;
    object.sequence_ = nextSequence_++;
    if (parent) parent->AttachChild(&object.transform());
    else roots_.push_back(&object);
    lifecycle_.ObjectCreated(object);
    return object;
}

// Builds the objects and components from the top down and records each original with its copy in
// remap. Field values are left to Instantiate, so this must run inside a batch, or hooks would see
// fields not yet copied.
GameObject& World::CloneTree(const GameObject& original, Transform* parent,
                             std::vector<std::pair<const Object*, Object*>>& remap) {
    GameObject& clone = CreateObject(original.name(), parent);
    clone.SetTag(original.tag());
    // Written directly: the clone is not placed until the batch ends, so there is no active state
    // to refresh yet.
    clone.activeSelf_ = original.activeSelf();
    const Transform& from = original.transform();
    clone.transform().SetLocalPosition(from.localPosition());
    clone.transform().SetLocalRotation(from.localRotation());
    clone.transform().SetLocalScale(from.localScale());
    remap.emplace_back(&original, &clone);
    for (const auto& component : original.components()) {
        Component& copy = clone.AddComponent(component->classInfo());
        if (component->classInfo().isBehaviour)
            static_cast<Behaviour&>(copy).SetEnabled(
                static_cast<const Behaviour&>(*component).enabled());
        remap.emplace_back(component.get(), &copy);
    }
    for (const Transform* child : from.children())
        CloneTree(child->gameObject(), &clone.transform(), remap);
    return clone;
}

// Copies fields only once the whole tree exists, because a field may refer to an object cloned
// later than its owner. The batch holds back every hook until then; inside an outer batch they
// wait for that one to end.
GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    lifecycle_.BeginBatch();
    std::vector<std::pair<const Object*, Object*>> remap;
    GameObject& clone = CloneTree(original, parent, remap);
    // A reference into the original's subtree moves to the matching clone; one to something
    // outside stays. A cloned button thus points at its own icon but at the same shared menu.
    RemapTarget inside = [&remap](Object* target) -> Object* {
        for (const auto& [from, to] : remap)
            if (from == target) return to;
        return target;
    };
    for (const auto& [from, to] : remap)
        if (auto* component = dynamic_cast<Component*>(to))
            CopyFields(component->classInfo(), *static_cast<const Component*>(from), *component,
                       inside);
    lifecycle_.EndBatch();
    return clone;
}

// Only queues: the object stays valid until ProcessDestroys at the end of the step. A delayed
// request waits on time_.time(), not on real time, and then comes back here without a delay.
void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        // The handle goes with the pointer because the object may be freed before the delay is
        // over; the pointer is used only after the handle proves alive.
        delayedDestroy_.push_back({object.handle(), &object, time_.time() + delaySeconds});
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.emplace_back(object.handle(), &object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    // Marked on the root because UnloadSceneObjects looks at roots alone; the whole tree stays
    // with it.
    root->gameObject().persistent_ = true;
}

GameObject* World::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/Hud/Shop" loses its slash and splits into the root name "Hud" and the rest "Shop", which
    // the root's transform looks up. Without a further slash, first is the whole path and the root
    // itself is the answer.
    std::string_view first = path.substr(0, path.find('/'));
    for (GameObject* root : roots_) {
        if (root->name() != first) continue;
        if (first.size() == path.size()) return root;
        Transform* found = root->transform().Find(path.substr(first.size() + 1));
        return found ? &found->gameObject() : nullptr;
    }
    return nullptr;
}

// Results follow store_, which ReleaseTree reorders, so callers cannot count on creation order.
std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : store_)
        if (object->CompareTag(tag) && !object->destroyPending_) found.push_back(object.get());
    return found;
}

// Keeps roots_ to the objects without a parent; a move between two parents leaves it alone. The
// active state is refreshed in every case, as the new parent's may differ.
void World::OnReparented(GameObject& object, Transform* oldParent) {
    Transform* parent = object.transform().parent();
    if (!oldParent && parent) std::erase(roots_, &object);
    if (oldParent && !parent) roots_.push_back(&object);
    lifecycle_.RefreshActive(object);
}

// A service's step may create another service: the walk goes over a copy of the list, renewed
// (services are never removed) only between walks, so a service added during a walk joins from
// the next step.
template <class F>
void World::EachService(ServicePhase phase, F&& call) {
    if (serviceWalk_.size() != services_.size()) {
        serviceWalk_.clear();
        for (auto& s : services_) serviceWalk_.push_back(s.get());
    }
    for (WorldService* s : serviceWalk_) {
        if (!(s->phases_ & phase)) continue;
        // Only the profiled service pays for the clock reads; its ticks add up over all phases.
        if (s != profiled_) {
            call(*s);
            continue;
        }
        const std::uint64_t start = ProfileClock::Now();
        call(*s);
        profiledTicks_ += ProfileClock::Now() - start;
    }
}

// Runs one frame in a fixed order. Hooks may ask for destruction or a scene change at any point,
// but both are carried out only after the last of them, so objects stay valid through the frame.
void World::Step(double realDelta) {
    const double scaledDelta = time_.BeginFrame(realDelta);
    scheduler_.BeginFrame();

    if (inputSource_) input_.BeginFrame(*inputSource_, time_.realtimeSinceStartup());
    else input_.BeginFrame({});
    EachService(kInputPhase, [&](WorldService& s) { s.OnInput(*this); });

    // Before the physics and frame hooks, which skip a behaviour whose first frame has not run.
    lifecycle_.RunPendingFirstFrames();

    physicsAccumulator_ += scaledDelta;
    const double step = time_.fixedStep();
    // With 0.05 s gathered and a step of 0.02, two steps run and 0.01 s is kept for the next
    // frame.
    for (int steps = 0; Time::Due(physicsAccumulator_, step); ++steps) {
        // A stop request also ends the catching up, and drops the time left.
        if (steps == kMaxPhysicsStepsPerFrame || stopRequested()) {
            physicsAccumulator_ = 0;
            break;
        }
        physicsAccumulator_ -= step;
        lifecycle_.RunPhysicsStep();
        scheduler_.ResumePhysicsStep();
        EachService(kPhysicsPhase, [&](WorldService& s) { s.OnPhysicsStep(*this, step); });
    }

    lifecycle_.RunEachFrame();
    EachService(kFramePhase, [&](WorldService& s) { s.OnFrame(*this); });

    scheduler_.ResumeFrame(time_.time(), time_.realtimeSinceStartup());
    scheduler_.FireInvokes(time_.time());
    // Destroy without a delay adds to pendingDestroy_, not to this list, so calling it while
    // erasing here is sound. What comes due now is freed in this same step.
    std::erase_if(delayedDestroy_, [this](const DelayedDestroy& d) {
        if (!Object::IsAlive(d.handle)) return true;
        if (!Time::Due(time_.time(), d.due)) return false;
        Destroy(*d.object);
        return true;
    });

    lifecycle_.RunLate();
    EachService(kLatePhase, [&](WorldService& s) { s.OnLate(*this); });
    EachService(kRenderPhase, [&](WorldService& s) { s.OnRender(*this); });
    scheduler_.ResumeEndOfFrame();

    ProcessDestroys();
    scenes_->ApplyPending();
    // After a failed level load the game cannot go on; what it holds in memory stays off the disk.
    if (scenes_->loadFailure().empty()) AutosavePrefs();
}

void World::Advance(double seconds) {
    // Rounds, so that 0.5 s at a step of 0.02 gives 25 frames even if the division lands just
    // below 25.
    AdvanceFrames(static_cast<int>(std::llround(seconds / time_.fixedStep())));
}

void World::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(time_.fixedStep());
}

void World::ProcessDestroys() {
    // OnDestroy hooks may destroy more; each round retires what the last one asked for.
    while (!pendingDestroy_.empty()) {
        std::vector<std::pair<Object::Handle, GameObject*>> batch;
        batch.swap(pendingDestroy_);
        // The whole batch is retired and cleared from the lists before anything is freed. Handles
        // are tested again before freeing: when a parent and its child are both in the batch,
        // freeing the parent frees the child too.
        for (auto& [handle, object] : batch)
            if (Object::IsAlive(handle)) lifecycle_.Retire(*object);
        lifecycle_.Compact();
        for (auto& [handle, object] : batch)
            if (Object::IsAlive(handle)) DestroyNow(*object);
    }
}

void World::DestroyNow(GameObject& root) {
    // Unlinked first, or the parent or roots_ would keep a pointer to a freed object.
    if (Transform* parent = root.transform().parent()) parent->DetachChild(&root.transform());
    else std::erase(roots_, &root);
    ReleaseTree(root);
}

// Frees a subtree already retired from the lifecycle, children first.
void World::ReleaseTree(GameObject& object) {
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) ReleaseTree(child->gameObject());
    // Read after the children are gone, since freeing them may have moved this object within
    // store_.
    std::size_t index = object.storeIndex_;
    if (index != store_.size() - 1) {
        // The last object fills the gap: freeing index 1 of 5 moves the one at 4 to 1 and updates
        // its storeIndex_, so removal costs the same at any size.
        std::swap(store_[index], store_.back());
        store_[index]->storeIndex_ = index;
    }
    store_.pop_back();
}

void World::UnloadSceneObjects() {
    // Collected first, because DestroyNow removes from roots_. Services are told once the objects
    // are gone.
    std::vector<GameObject*> leaving;
    for (GameObject* root : roots_)
        if (!root->persistent_) leaving.push_back(root);
    for (GameObject* root : leaving) lifecycle_.Retire(*root);
    lifecycle_.Compact();
    for (GameObject* root : leaving) DestroyNow(*root);
    EachService(kUnloadPhase, [&](WorldService& s) { s.OnSceneUnloaded(*this); });
}

double World::profiledSeconds() const { return ProfileClock::Seconds(profiledTicks_); }

// Counts only the time this call keeps its caller waiting.
void World::FlushPrefs() {
    const auto start = std::chrono::steady_clock::now();
    prefs_->FlushInBackground();
    prefsFlushSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    lastFlushRealTime_ = time_.realtimeSinceStartup();
}

void World::AutosavePrefs() {
    if (!prefs_->HasUnflushedChanges()) {
        // While nothing is unflushed the wait keeps restarting, so it runs from about the time of
        // the first write: idle until 10.0 s with a write just after, the flush comes in the first
        // frame at or past 12.0 s.
        lastFlushRealTime_ = time_.realtimeSinceStartup();
        return;
    }
    if (time_.realtimeSinceStartup() - lastFlushRealTime_ >= kAutosaveSeconds) FlushPrefs();
}

void World::ReportFault(const Behaviour& behaviour, std::string_view hook,
                        std::string_view message) {
    // Holds its own text, so the record outlives the behaviour; it is moved into faults_ only
    // after the log line has been built from it.
    FaultRecord record{behaviour.classInfo().name, behaviour.gameObject().path(), std::string(hook),
                       std::string(message)};
    log_.Error("fault in " + record.behaviour + " on " + record.objectPath + " during " +
               record.hook + ": " + record.message);
    faults_.push_back(std::move(record));
}

}  // namespace engine
