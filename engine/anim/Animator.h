// The animation controller: states, transitions on triggers, bools and exit times.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

class Time;

// A state of an animation controller: what the object looks like while in it. `clip` names the
// look for the renderer ("" for none); `length` is the seconds one pass takes at speed 1, the base
// of normalized time and exit times.
struct AnimatorState {
    std::string name{};
    std::string clip{};
    float length = 1;
    bool loop = true;
    float speed = 1;

    static void Reflect(StructReflector<AnimatorState>& r);
};

// A move from state `from` (or from any state, "Any") to state `to`. It fires when all of its
// conditions hold: `trigger` is set (the move consumes it), the bool named `boolName` equals
// `boolValue`, and with `hasExitTime` the state's normalized time has reached `exitTime`.
// A transition with no condition fires at the first evaluation in its state.
struct AnimatorTransition {
    std::string from = "Any";
    std::string to{};
    std::string trigger{};
    std::string boolName{};
    bool boolValue = true;
    bool hasExitTime = false;
    float exitTime = 1;

    static void Reflect(StructReflector<AnimatorTransition>& r);
};

// An animation controller: trigger and bool parameters, a playback speed, and a small state
// machine whose current state tells the renderer (and tests) which look the object shows.
// - Parameters are declared in `triggers` and `bools`; naming an undeclared one is a warning on
//   the log naming the object, and the call does nothing. Bools start false.
// - A trigger stays set until a transition consumes it or ResetTrigger clears it.
// - Once a frame, after the each-frame hooks, the state's time advances by the scaled frame time
//   times `speed` times the state's speed (so speed 0 or time scale 0 freezes it), then the
//   transitions are tried: those from "Any" first, then those from the current state, each in
//   authored order; the first whose conditions hold fires, and entering its target state restarts
//   that state's time. At most one transition fires per frame. An "Any" transition into the
//   state already current fires only through a trigger (so a held bool does not restart it).
// - Normalized time is state time / length: it keeps growing on a looping state (passes made) and
//   stops at 1 on a state that does not loop.
// - Enabling the controller enters `defaultState` (the first state when empty); parameters keep
//   their values through disabling.
class Animator : public Behaviour {
    ENGINE_CLASS(Animator);

public:
    static constexpr std::string_view kAnyState = "Any";

    float speed = 1;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // "" before the controller was first enabled or when it has no states.
    const std::string& currentState() const { return current_; }
    bool IsInState(std::string_view name) const { return !current_.empty() && current_ == name; }
    std::string_view currentClip() const;
    double stateTime() const { return stateTime_; }
    double normalizedTime() const;

    // What game code asked for: the last trigger set and how often each was set.
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount(std::string_view name) const;

private:
    friend class AnimationSystem;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick(const Time& time);
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* CurrentState() const;
    bool Holds(const AnimatorTransition& transition) const;
    bool TryTransitions(bool fromAny);
    void Enter(const AnimatorState& state);
    void ResolveTransitions();
    bool Declared(const std::vector<std::string>& names, std::string_view name,
                  const char* kind) const;
    void Warn(std::string_view what) const;

    // Each transition's states as places in `states`, looked up on enable so that a frame compares
    // no names: kAnyIndex for "Any", kNoIndex for a name that is not a state.
    static constexpr std::size_t kAnyIndex = static_cast<std::size_t>(-1);
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-2);
    struct TransitionStates {
        std::size_t from;
        std::size_t to;
    };
    std::vector<TransitionStates> transitionStates_;

    std::string current_;
    std::size_t currentIndex_ = kNoIndex;  // where current_ sits in `states`
    double stateTime_ = 0;
    std::set<std::string, std::less<>> setTriggers_;
    std::map<std::string, bool, std::less<>> boolValues_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::string lastTrigger_;
    bool transitionsDue_ = true;        // a parameter or the state changed since the last look
    bool exitTimeFromCurrent_ = false;  // a transition out of this state waits on its time
};

}  // namespace engine
