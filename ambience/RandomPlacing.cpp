// Gives a decoration prop a fresh random scale and turn on every enable.
#include "ambience/RandomPlacing.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/world/World.h"

ENGINE_REFLECT(RandomPlacing) {
    r.Field("minScale", &RandomPlacing::minScale)
        .Field("maxScale", &RandomPlacing::maxScale)
        .Field("withRotation", &RandomPlacing::withRotation);
}

float RandomPlacing::Quantise(float scale) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return std::nearbyint(scale * 100.0f) / 100.0f;
}

void RandomPlacing::OnEnable() {
    const float s = Quantise(world().random().Range(minScale, maxScale));
    transform().SetLocalScale(glm::vec3(s));
    if (withRotation) Execute2();
    else Execute();
}

void RandomPlacing::Execute() {
    const auto heading = static_cast<float>(world().random().Range(0, 360));
    transform().SetLocalEulerAngles({0, heading, 0});
}

// A uniformly random orientation from three uniform values (the subgroup algorithm for unit
// quaternions).
void RandomPlacing::Execute2() {
    engine::Random& random = world().random();
    const float u1 = random.Value();
    const float u2 = random.Value() * 2.0f * std::numbers::pi_v<float>;
    const float u3 = random.Value() * 2.0f * std::numbers::pi_v<float>;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    transform().SetRotation(glm::normalize(
        glm::quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3))));
}
