// A game class on a scene object: its lifecycle hooks, routines and delayed calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Event.h"
#include "engine/object/Subscription.h"
#include "engine/routine/Routine.h"

namespace engine {

// A game class attached to a scene object, driven by the lifecycle hooks, in this order for one
// behaviour: OnCreate, OnEnable, OnFirstFrame, then EachFrame / EachPhysicsStep / LateFrame while
// active and enabled, OnDisable, OnDestroy.
// OnCreate runs once, the first time the object is active in the hierarchy (whatever the enabled
// flag); OnEnable follows at once when the behaviour is enabled. OnFirstFrame runs once, at the
// start of the frame after the behaviour was first enabled, before its first EachFrame.
// Disabling or deactivating calls OnDisable, then stops every routine of the behaviour and drops
// every event it listens to. Delayed calls survive disabling and end with the behaviour.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines: the body runs at once, up to its first wait; the behaviour owns it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // Event handlers that end with the enabled span, like routines: subscribe in OnEnable, and
    // the disable, deactivation or destroy that follows drops the subscription, so enabling again
    // subscribes once more, never twice. Like StartRoutine, an inactive or disabled behaviour
    // cannot listen (warned; nothing subscribes). StopListening drops this behaviour's handlers
    // on one event earlier.
    template <class... Args, class Handler>
    void Listen(Event<Args...>& event, Handler&& handler) {
        if (ActiveOrWarn("Listen", "nothing is subscribed"))
            listens_.push_back(event.Subscribe(std::forward<Handler>(handler)));
    }
    template <class... Args>
    void StopListening(const Event<Args...>& event) {
        std::erase_if(listens_, [&event](const Subscription& s) { return event.Holds(s); });
    }

    // Delayed calls of a method named in the class's reflection, on scaled time.
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float firstSeconds, float everySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void EachFrame() {}
    virtual void EachPhysicsStep() {}
    virtual void LateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Lifecycle;
    friend class Scheduler;

    // Whether the behaviour is active and enabled; if not, warns that `call` is refused and what
    // follows (`outcome`).
    bool ActiveOrWarn(std::string_view call, std::string_view outcome) const;

    bool enabled_ = true;
    bool created_ = false;       // OnCreate has run
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
    bool destroyed_ = false;      // OnDestroy has run; the object is about to be freed
    std::uint64_t sequence_ = 0;  // creation order: scene order for a loaded scene
    std::vector<RoutineHandle> routines_;
    std::vector<Subscription> listens_;
};

}  // namespace engine
