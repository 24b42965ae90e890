// Spins its object about its own local axes, on game or real time.
#include "ambience/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Euler.h"
#include "engine/world/World.h"

ENGINE_REFLECT(Rotate) {
    r.Field("speed", &Rotate::speed)
        .Field("eulerAngles", &Rotate::eulerAngles)
        .Field("isUnscaledDeltaTime", &Rotate::isUnscaledDeltaTime);
}

void Rotate::EachFrame() {
    const engine::Time& time = world().time();
    const float dt = isUnscaledDeltaTime ? time.unscaledDeltaTime() : time.deltaTime();
    const glm::vec3 angles = eulerAngles * speed * dt;
    if (angles != turnAngles_) {
        turnAngles_ = angles;
        turn_ = engine::EulerToRotation(angles);
    }
    transform().SetLocalRotation(transform().localRotation() * turn_);  // normalised there
}
