// A game class on a scene object: its lifecycle hooks, routines and delayed calls.
#include "engine/object/Behaviour.h"

#include "engine/object/Fault.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

// Guards the entry points of a behaviour and hands the work on: enabled changes go to the world's
// lifecycle, routines and delayed calls to its scheduler. Starting a routine needs an active,
// enabled behaviour, whereas requesting a delayed call needs only a reflected method that takes no
// argument.
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the lifecycle is told, so isActiveAndEnabled already uses the new flag during
    // that call.
    enabled_ = enabled;
    world().lifecycle().EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    // created_ keeps this false until OnCreate has run, even with the flag set and the object
    // active.
    return enabled_ && created_ && !destroyed_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Like a mature engine: an inactive behaviour cannot start a routine; it would stop at once.
    if (!ActiveOrWarn("StartRoutine", "the routine does not run")) return {};
    return world().scheduler().Start(*this, std::move(routine));
}

bool Behaviour::ActiveOrWarn(std::string_view call, std::string_view outcome) const {
    if (isActiveAndEnabled()) return true;
    world().log().Warning(std::string(call) + " on " + classInfo().name + " at " +
                          gameObject().path() + ": the behaviour is inactive or disabled; " +
                          std::string(outcome));
    return false;
}

void Behaviour::StopRoutine(RoutineHandle routine) { world().scheduler().Stop(routine); }
void Behaviour::StopAllRoutines() { world().scheduler().StopAll(*this); }

namespace {
// Resolves the name when the call is requested, so a misspelt or argument-taking method raises a
// Fault at the caller instead of when the delay ends.
const MethodInfo& DelayedMethod(const Behaviour& b, std::string_view method) {
    const MethodInfo* m = b.classInfo().FindMethod(method);
    if (!m)
        throw Fault("Invoke: " + b.classInfo().name + " has no reflected method '" +
                    std::string(method) + "'");
    if (m->arg != ArgKind::None)
        throw Fault("Invoke: " + b.classInfo().name + "." + m->name +
                    " takes an argument; a delayed call passes none");
    return *m;
}
}  // namespace

void Behaviour::Invoke(std::string_view method, float seconds) {
    // std::nullopt is the absent repeat interval; InvokeRepeating passes a number there.
    world().scheduler().Invoke(*this, DelayedMethod(*this, method), seconds, std::nullopt);
}

void Behaviour::InvokeRepeating(std::string_view method, float firstSeconds, float everySeconds) {
    world().scheduler().Invoke(*this, DelayedMethod(*this, method), firstSeconds, everySeconds);
}

void Behaviour::CancelInvoke() { world().scheduler().CancelInvokes(*this, std::nullopt); }
void Behaviour::CancelInvoke(std::string_view method) {
    world().scheduler().CancelInvokes(*this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return world().scheduler().IsInvoking(*this, method);
}

}  // namespace engine
