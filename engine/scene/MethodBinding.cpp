// A call that scene data ties to an event: a component, a reflected method and its argument.
#include "engine/scene/MethodBinding.h"

#include <exception>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

// Lets scene data hold a method call and runs it on demand. Reflect registers the target, the
// method name and one field per kind of argument. Invoke looks the method up by name in the
// target's class at each call, packs the arguments and runs it.
void MethodBinding::Reflect(StructReflector<MethodBinding>& r) {
    r.Field("target", &MethodBinding::target)
        .Field("method", &MethodBinding::method)
        .Field("intArg", &MethodBinding::intArg)
        .Field("floatArg", &MethodBinding::floatArg)
        .Field("stringArg", &MethodBinding::stringArg)
        .Field("boolArg", &MethodBinding::boolArg)
        .Field("objectArg", &MethodBinding::objectArg);
}

bool MethodBinding::Invoke() const {
    Component* component = target.get();
    if (!component || method.empty()) return false;
    const MethodInfo* info = component->classInfo().FindMethod(method);
    if (!info) return false;
    // All the argument fields are copied; kind, taken from the method itself, says which of them
    // counts.
    MethodArg arg;
    arg.kind = info->arg;
    arg.intValue = intArg;
    arg.floatValue = floatArg;
    arg.stringValue = stringArg;
    arg.boolValue = boolArg;
    arg.object = objectArg.get();
    auto call = [&] { info->call(*component, arg); };
    if (component->classInfo().isBehaviour) {
        component->world().CallGuarded(static_cast<Behaviour&>(*component), info->name, call);
        return true;
    }
    try {
        call();
    } catch (const std::exception& e) {
        component->world().log().Error("a call of " + component->classInfo().name + "." +
                                       info->name + " on " + component->gameObject().path() +
                                       " failed: " + e.what());
    }
    // True means the method was found and called, even when it threw and the failure was only
    // logged.
    return true;
}

}  // namespace engine
