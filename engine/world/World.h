// The running game: every scene object, the engine services and the frame loop.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/clock/Clock.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/random/Random.h"
#include "engine/routine/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/world/Lifecycle.h"
#include "engine/world/WorldService.h"

namespace engine {

class InputSource;
class SceneManager;

// A fault caught by the guard around a hook, a routine step or a delayed call.
struct FaultRecord {
    std::string behaviour;  // class name
    std::string objectPath;
    std::string hook;
    std::string message;
};

struct WorldSettings {
    std::filesystem::path assetDir;  // scenes, prefabs, sprites, sounds; empty: none
    std::uint64_t seed = 0;       // 0: seeded from the clock (settings() then names the seed drawn)
    bool developerTools = false;  // objects tagged kDeveloperToolTag load active
};

// The running game: every scene object, the engine services, and the frame loop.
// One frame (Step) runs, in order: clocks; input and UI pointer events; pending OnFirstFrame
// hooks; physics steps (hooks, routines waiting for a physics step, services); EachFrame hooks;
// routines waiting for the next frame or whose wait ran out, then delayed calls and delayed
// destroys that came due; LateFrame hooks (cameras); rendering; routines waiting for the end of the
// frame; deferred destroys; a requested scene load.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    PrefsStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<PrefsStore> prefs);
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    const WorldSettings& settings() const { return settings_; }
    // Where the frame's input comes from; none means no pointer and no keys.
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    // The world's one service of type S (constructed from the world on first use).
    template <class S>
    S& Service();
    // Adds up the wall time service S spends in its frame steps, for tools that report where a
    // frame's time goes: only that service is timed, and only at the steps it takes part in.
    template <class S>
    void ProfileService() {
        profiled_ = &Service<S>();
    }
    double profiledSeconds() const;
    // The wall time the frames spent on saving: handing the saved game to its store's writer
    // (a store without a writer thread writes then and there).
    double prefsFlushSeconds() const { return prefsFlushSeconds_; }

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Clones the template's whole subtree under `parent` (nullptr: the scene root), keeping the
    // template's local transform values; references inside the subtree point at the clones.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& templateComponent, Transform* parent = nullptr);
    // Deferred to the end of the frame, or to the first frame after `delaySeconds` of scaled time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    // The object's root survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // An object by its path from the scene root ("/Island/Station1"), or nullptr.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every component of type T on an object active in the hierarchy, in scene order; with
    // FindInactive::Include, on every object (shut menus and hidden crates too).
    enum class FindInactive { Skip, Include };
    template <class T>
    std::vector<T*> FindComponents(FindInactive inactive = FindInactive::Skip) const;
    std::size_t objectCount() const { return store_.size(); }

    // One frame of `realDelta` seconds.
    void Step(double realDelta);
    // Asks the run to end (safe from a signal handler): the frame under way skips its remaining
    // physics steps, and the loop that steps the world stops after it.
    void RequestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    // Frames of the fixed step until `seconds` of real time have passed.
    void Advance(double seconds);
    void AdvanceFrames(int frames);

    // Faults.
    const std::vector<FaultRecord>& faults() const { return faults_; }
    void ReportFault(const Behaviour& behaviour, std::string_view hook, std::string_view message);
    template <class F>
    void CallGuarded(Behaviour& behaviour, std::string_view hook, F&& call);

    // Engine internals.
    void OnReparented(GameObject& object, Transform* oldParent);
    // Destroys every object not marked to survive scene loads, now (scene manager only).
    void UnloadSceneObjects();
    // Hands every unsaved change to the store's writer; it lands without the frame waiting.
    void FlushPrefs();

private:
    struct DelayedDestroy {
        Object::Handle handle;
        GameObject* object;
        double due;
    };
    void DestroyNow(GameObject& root);
    void ProcessDestroys();
    void ReleaseTree(GameObject& object);
    void AutosavePrefs();
    template <class F>
    void EachService(ServicePhase phase, F&& call);
    GameObject& CloneTree(const GameObject& original, Transform* parent,
                          std::vector<std::pair<const Object*, Object*>>& remap);

    WorldSettings settings_;
    Time time_;
    Random random_;
    Input input_;
    Log log_;
    Clock clock_;
    std::unique_ptr<PrefsStore> prefs_;
    Scheduler scheduler_{*this};
    Lifecycle lifecycle_{*this};
    std::unique_ptr<SceneManager> scenes_;
    InputSource* inputSource_ = nullptr;
    std::vector<std::unique_ptr<WorldService>> services_;  // in frame order
    std::vector<std::pair<std::type_index, WorldService*>> servicesByType_;
    std::vector<WorldService*> serviceWalk_;
    const WorldService* profiled_ = nullptr;
    std::uint64_t profiledTicks_ = 0;  // ProfileClock ticks
    double prefsFlushSeconds_ = 0;

    std::vector<std::unique_ptr<GameObject>> store_;
    std::vector<GameObject*> roots_;
    std::vector<std::pair<Object::Handle, GameObject*>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<FaultRecord> faults_;
    std::uint64_t nextSequence_ = 1;
    double physicsAccumulator_ = 0;
    double lastFlushRealTime_ = 0;
    bool tearingDown_ = false;
    std::atomic<bool> stopRequested_{false};

    friend class Lifecycle;
    friend class GameObject;
};

template <class F>
void World::CallGuarded(Behaviour& behaviour, std::string_view hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportFault(behaviour, hook, e.what());
    } catch (...) {
        ReportFault(behaviour, hook, "an unknown exception");
    }
}

template <class T>
std::vector<T*> World::FindComponents(FindInactive inactive) const {
    std::vector<T*> found;
    std::vector<const Transform*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (inactive == FindInactive::Skip && !t->gameObject().activeSelf()) continue;
        for (T* c : t->gameObject().GetComponents<T>()) found.push_back(c);
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return found;
}

template <class S>
S& World::Service() {
    static_assert(std::is_base_of_v<WorldService, S>);
    const std::type_index type(typeid(S));
    for (auto& [t, service] : servicesByType_)
        if (t == type) return static_cast<S&>(*service);
    auto owned = std::make_unique<S>(*this);
    S& service = *owned;
    using W = WorldService;
    service.phases_ =
        (std::is_same_v<decltype(&S::OnInput), void (W::*)(World&)> ? 0u : kInputPhase) |
        (std::is_same_v<decltype(&S::OnPhysicsStep), void (W::*)(World&, double)> ? 0u
                                                                                  : kPhysicsPhase) |
        (std::is_same_v<decltype(&S::OnFrame), void (W::*)(World&)> ? 0u : kFramePhase) |
        (std::is_same_v<decltype(&S::OnLate), void (W::*)(World&)> ? 0u : kLatePhase) |
        (std::is_same_v<decltype(&S::OnRender), void (W::*)(World&)> ? 0u : kRenderPhase) |
        (std::is_same_v<decltype(&S::OnSceneUnloaded), void (W::*)(World&)> ? 0u : kUnloadPhase);
    auto at = std::upper_bound(services_.begin(), services_.end(), service.frameOrder(),
                               [](int order, const auto& s) { return order < s->frameOrder(); });
    services_.insert(at, std::move(owned));
    servicesByType_.emplace_back(type, &service);
    return service;
}

template <class T>
T& World::Instantiate(const T& templateComponent, Transform* parent) {
    const GameObject& original = templateComponent.gameObject();
    const auto& originals = original.components();
    GameObject& clone = Instantiate(original, parent);
    for (std::size_t i = 0; i < originals.size(); ++i)
        if (originals[i].get() == &templateComponent)
            return static_cast<T&>(*clone.components()[i]);
    throw Fault("Instantiate: the template component is not on its object");
}

}  // namespace engine
