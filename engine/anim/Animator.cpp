// The animation controller: states, transitions on triggers, bools and exit times.
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

void AnimatorState::Reflect(StructReflector<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Reflect(StructReflector<AnimatorTransition>& r) {
    // The scene key is "bool" while the member is boolName, since bool is a C++ keyword.
    r.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("bool", &AnimatorTransition::boolName)
        .Field("boolValue", &AnimatorTransition::boolValue)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
}

ENGINE_REFLECT(Animator) {
    r.Field("speed", &Animator::speed)
        .Field("triggers", &Animator::triggers)
        .Field("bools", &Animator::bools)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState);
}

// Only records the request; the next Tick acts on it. Setting a trigger twice before it is
// consumed leaves one entry in the set, so it fires one transition, while its count rises by 2.
void Animator::SetTrigger(std::string_view name) {
    if (!Declared(triggers, name, "trigger")) return;
    setTriggers_.emplace(name);
    transitionsDue_ = true;
    lastTrigger_ = std::string(name);
    ++triggerCounts_[lastTrigger_];
}

// Clearing a declared trigger that is not set is harmless. The lookup count and lastTrigger_ stay
// as they were, because they record requests rather than pending triggers.
void Animator::ResetTrigger(std::string_view name) {
    if (!Declared(triggers, name, "trigger")) return;
    if (auto found = setTriggers_.find(name); found != setTriggers_.end())
        setTriggers_.erase(found);
    transitionsDue_ = true;
}

// Reads the pending set without checking the declaration, so an undeclared name gives false and no
// warning.
bool Animator::GetTrigger(std::string_view name) const { return setTriggers_.contains(name); }

void Animator::SetBool(std::string_view name, bool value) {
    if (!Declared(bools, name, "bool")) return;
    if (auto found = boolValues_.find(name); found != boolValues_.end()) found->second = value;
    else boolValues_.emplace(std::string(name), value);
    transitionsDue_ = true;
}

// A bool that was never set has no entry and reads as false, so declaring one needs no initial
// value.
bool Animator::GetBool(std::string_view name) const {
    auto found = boolValues_.find(name);
    return found != boolValues_.end() && found->second;
}

// The view points into the state's own string, so it must not outlive a change to `states`.
std::string_view Animator::currentClip() const {
    const AnimatorState* state = CurrentState();
    return state ? std::string_view(state->clip) : std::string_view();
}

// With length 2 and state time 5, a looping state gives 2.5 and one that does not loop gives 1. A
// length of 0 or less counts as one finished pass, which also avoids dividing by zero.
double Animator::normalizedTime() const {
    const AnimatorState* state = CurrentState();
    if (!state) return 0;
    const double passes = state->length > 0 ? stateTime_ / state->length : 1.0;
    return state->loop ? passes : std::min(passes, 1.0);
}

int Animator::triggerCount(std::string_view name) const {
    auto found = triggerCounts_.find(name);
    return found == triggerCounts_.end() ? 0 : found->second;
}

// Checks the authored data once and only warns. A transition naming an unknown state stays in the
// list but never fires, since ResolveTransitions gives that name kNoIndex. Indices in the messages
// count from 0.
void Animator::OnCreate() {
    auto knownState = [this](const std::string& name) { return FindState(name) != nullptr; };
    if (!defaultState.empty() && !knownState(defaultState))
        Warn("the default state \"" + defaultState + "\" is not one of its states");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string where = "transition " + std::to_string(i) + ": ";
        if (t.from != kAnyState && !knownState(t.from))
            Warn(where + "no state named \"" + t.from + "\"");
        if (!knownState(t.to)) Warn(where + "no state named \"" + t.to + "\"");
        // An empty name means the transition has no such condition, so it is not reported.
        auto undeclared = [](const std::vector<std::string>& names, const std::string& name) {
            return !name.empty() && std::find(names.begin(), names.end(), name) == names.end();
        };
        if (undeclared(triggers, t.trigger))
            Warn(where + "the trigger \"" + t.trigger + "\" is not declared");
        if (undeclared(bools, t.boolName))
            Warn(where + "the bool \"" + t.boolName + "\" is not declared");
    }
}

// Transitions are resolved before Enter, which reads their indices to decide whether the start
// state waits on an exit time. A default name that matches no state also falls back to the first
// state; without any states the controller stays in none.
void Animator::OnEnable() {
    world().Service<AnimationSystem>().Add(*this);
    ResolveTransitions();
    current_.clear();
    currentIndex_ = kNoIndex;
    const AnimatorState* start = FindState(defaultState);
    if (!start && !states.empty()) start = &states.front();
    if (start) Enter(*start);
}

// The current state and its time are left in place, so queries still answer while disabled. The
// next enable starts over from the default state.
void Animator::OnDisable() { world().Service<AnimationSystem>().Remove(*this); }

void Animator::Tick(const Time& time) {
    const AnimatorState* state = CurrentState();
    if (!state) return;
    // A frame of 0.02 s at speed 2 and state speed 0.5 adds 0.02. The floor at 0 keeps negative
    // speeds from running the time below the state's start.
    stateTime_ =
        std::max(0.0, stateTime_ + static_cast<double>(time.deltaTime()) * speed * state->speed);
    // A transition can only start to hold when a parameter or the state changed, or, with an exit
    // time, as the state's time runs; otherwise the frame has nothing to look at.
    if (!transitionsDue_ && !exitTimeFromCurrent_) return;
    // Cleared before the tries because Enter sets it again. The new state's own transitions are
    // thus looked at on the next frame, which keeps a chain of moves to one step per frame.
    transitionsDue_ = false;
    if (!TryTransitions(true)) TryTransitions(false);
}

// Builds a list parallel to `transitions`, so entry i here belongs to transition i. Changes made
// to either public vector while enabled are not picked up until the next enable. "Any" is tested
// before the lookup, so a state with that name cannot be used as a source.
void Animator::ResolveTransitions() {
    transitionStates_.clear();
    const auto indexOf = [this](const std::string& name) {
        const AnimatorState* state = FindState(name);
        return state ? static_cast<std::size_t>(state - states.data()) : kNoIndex;
    };
    for (const AnimatorTransition& t : transitions)
        transitionStates_.push_back(
            {t.from == kAnyState ? kAnyIndex : indexOf(t.from), indexOf(t.to)});
}

// Looks at one group only, "Any" or the current state, and enters the target of the first
// transition that holds. Returns whether it moved, which lets Tick skip the second group.
bool Animator::TryTransitions(bool fromAny) {
    // Without this check a controller in no state, whose index is kNoIndex, would match
    // transitions whose source name was not found.
    if (!fromAny && currentIndex_ >= states.size()) return false;
    const std::size_t from = fromAny ? kAnyIndex : currentIndex_;
    // Bounded by both sizes, as `transitions` is public and can grow or shrink after the indices
    // were resolved.
    for (std::size_t i = 0; i < transitions.size() && i < transitionStates_.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const TransitionStates where = transitionStates_[i];
        if (where.from != from || where.to == kNoIndex) continue;
        if (fromAny && where.to == currentIndex_ && t.trigger.empty()) continue;
        if (!Holds(t)) continue;
        // Holds has just found this trigger in the set, so the iterator is valid to erase. Only
        // the winning transition consumes its trigger; others stay set.
        if (!t.trigger.empty()) setTriggers_.erase(setTriggers_.find(t.trigger));
        Enter(states[where.to]);
        return true;
    }
    return false;
}

// Unused conditions are skipped, so a transition with none holds. With boolValue false, a bool
// that was never set satisfies its condition.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (!t.trigger.empty() && !GetTrigger(t.trigger)) return false;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) return false;
    if (t.hasExitTime && !Time::Due(normalizedTime(), t.exitTime)) return false;
    return true;
}

// `state` must be an element of `states`, since its index comes from the distance between the two
// addresses. Entering the current state again restarts its time.
void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    currentIndex_ = static_cast<std::size_t>(&state - states.data());
    stateTime_ = 0;
    transitionsDue_ = true;
    exitTimeFromCurrent_ = false;
    // Time passing can make an exit time hold with no parameter change, so Tick must look every
    // frame while such a transition leaves this state or "Any".
    for (std::size_t i = 0; i < transitions.size() && i < transitionStates_.size(); ++i)
        if (transitions[i].hasExitTime &&
            (transitionStates_[i].from == kAnyIndex || transitionStates_[i].from == currentIndex_))
            exitTimeFromCurrent_ = true;
}

// The state entered last, by its place in `states`, taken when it was entered.
const AnimatorState* Animator::CurrentState() const {
    return currentIndex_ < states.size() ? &states[currentIndex_] : nullptr;
}

// The first match wins, so of two states with the same name the later one is unreachable by name.
const AnimatorState* Animator::FindState(std::string_view name) const {
    auto found = std::find_if(states.begin(), states.end(),
                              [name](const AnimatorState& s) { return s.name == name; });
    return found == states.end() ? nullptr : &*found;
}

// Guards the setters: an unknown name is logged with its kind and the caller returns without
// changing anything.
bool Animator::Declared(const std::vector<std::string>& names, std::string_view name,
                        const char* kind) const {
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    Warn("no " + std::string(kind) + " named \"" + std::string(name) + "\"");
    return false;
}

void Animator::Warn(std::string_view what) const {
    world().log().Warning("Animator on " + gameObject().path() + ": " + std::string(what));
}

}  // namespace engine
