// The vibrations a device offers by name: impacts, a selection tick and notification patterns.
#pragma once

#include "engine/scene/EnumInfo.h"

namespace engine {

// The vibrations a device offers by name: the impacts (soft and rigid being the ones the game
// uses), a selection tick, and the notification patterns.
ENGINE_ENUM(HapticPreset, SoftImpact, RigidImpact, LightImpact, MediumImpact, HeavyImpact,
            Selection, Success, Warning, Failure);

}  // namespace engine
