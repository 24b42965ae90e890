// Copies reflected field values between components, re-pointing references within a clone.
#pragma once

#include <functional>

#include "engine/scene/TypeDesc.h"

namespace engine {

class ClassInfo;
class Component;

// Maps a reference target of a cloned template to its clone's counterpart; targets outside the
// template map to themselves.
using RemapTarget = std::function<Object*(Object*)>;

// Copies one reflected value of type `type`, re-pointing references through `remap`.
void CopyValue(const TypeDesc& type, const void* from, void* to, const RemapTarget& remap);
// Copies every reflected field of a component onto another of the same class.
void CopyFields(const ClassInfo& info, const Component& from, Component& to,
                const RemapTarget& remap);

}  // namespace engine
