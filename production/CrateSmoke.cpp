// Where and for how long a crate's smoke shows.
#include "production/CrateSmoke.h"

#include <glm/vec3.hpp>

#include "engine/object/Transform.h"

namespace {
constexpr float kSmokeSeconds = 5;
constexpr glm::vec3 kSmokeOffset{0, 1, 0};
}  // namespace

void PuffCrateSmoke(const engine::Behaviour& crate,
                    const engine::Ref<engine::ParticleEffect>& smoke) {
    if (smoke) smoke->PlayCopy(crate.transform().position() + kSmokeOffset, kSmokeSeconds);
}
