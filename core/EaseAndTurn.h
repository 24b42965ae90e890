// The routine that eases a body onto a spot while turning it to face a way: how a body parks.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/routine/Routine.h"

namespace engine {
class Behaviour;
}  // namespace engine

namespace motion {

// Moves `mover`'s object from where it stands to `spot` along SlerpPosition and turns it from its
// rotation to `facing` along SlerpRotation, both at SmoothProgress of the scaled time since the
// start over `seconds`, one step a frame (the first at once); then it sets the end pose exactly.
// A duration of 0 or less sets the end pose at once. Start it on `mover` itself
// (`StartRoutine(EaseAndTurn(this, ...))`), so it stops with its owner.
engine::Routine EaseAndTurn(engine::Behaviour* mover, glm::vec3 spot, glm::quat facing,
                            float seconds);

}  // namespace motion
