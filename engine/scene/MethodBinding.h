// A call that scene data ties to an event: a component, a reflected method and its argument.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

// A call that scene data ties to an event (a button's click, say): a component, one of its
// reflected methods, and the argument that method takes. Scene data writes it
//   {"target": "/Canvas/Panel#SettingsPanel", "method": "OpenSettings", "arg": 3}
// where "target" is a reference (without "#Type" it picks the first component of the object that
// has the method) and "arg" is left out for a method that takes nothing. Loading checks that the
// method exists on the target's class and that the argument is of the kind the method takes.
// The argument sits in the field of its kind; the others are unused. Every field is reflected, so
// cloning re-points the target and an object argument like any other reference.
struct MethodBinding {
    Ref<Component> target;
    std::string method;
    std::int32_t intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    bool boolArg = false;
    Ref<Object> objectArg;

    // Calls the method, through the world's guard when the target is a behaviour (a fault is
    // logged with the method's name as the hook). False when there is nothing to call: no method,
    // no target, a destroyed target, or a target whose class lacks the method.
    bool Invoke() const;

    static void Reflect(StructReflector<MethodBinding>& r);
};

}  // namespace engine
