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
    const glm::quat turn = engine::EulerToRotation(eulerAngles * speed * dt);
    transform().SetLocalRotation(glm::normalize(transform().localRotation() * turn));
}
