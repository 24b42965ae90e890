// The parking routine: one eased step of position and rotation a frame.
#include "core/EaseAndTurn.h"

#include "core/Motion.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/world/World.h"

namespace motion {

// Captures the starting pose once and computes each step from it, not from the previous frame's
// pose, so rounding does not build up. The loop ends without drawing progress 1, so the last two
// assignments complete the move; they are also all that runs when seconds is 0 or less.
engine::Routine EaseAndTurn(engine::Behaviour* mover, glm::vec3 spot, glm::quat facing,
                            float seconds) {
    engine::Transform& body = mover->transform();
    const engine::Time& time = mover->world().time();
    const glm::quat fromRotation = body.rotation();
    const glm::vec3 fromPosition = body.position();
    for (float elapsed = 0; elapsed < seconds; elapsed += time.deltaTime()) {
        const float s = SmoothProgress(elapsed, seconds);
        body.SetRotation(SlerpRotation(fromRotation, facing, s));
        body.SetPosition(SlerpPosition(fromPosition, spot, s));
        co_await engine::NextFrame{};
    }
    body.SetRotation(facing);
    body.SetPosition(spot);
}

}  // namespace motion
