// A grazing animal that wanders near its home for ever: standing, walking, idling.
#include "ambience/CowMovement.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Motion.h"
#include "engine/world/World.h"

// One endless routine, started on the first frame, takes the animal through standing, walking and
// idling, and each phase raises its animator flag on entry and lowers it on exit. The walk picks a
// target around startPosition, then moves and turns a little each frame until it is close.
// startPosition has to be stored before the routine starts, as targets are measured from it.
ENGINE_REFLECT(CowMovement) {
    r.Field("animator", &CowMovement::animator)
        .Field("walkSpeed", &CowMovement::walkSpeed)
        .Field("walkAreaRadius", &CowMovement::walkAreaRadius)
        .Field("idleTime", &CowMovement::idleTime)
        .Field("standTime", &CowMovement::standTime)
        .Field("rotationSpeed", &CowMovement::rotationSpeed);
}

namespace {
constexpr float kNoDirection = 1e-5f;
const glm::vec3 kWorldUp{0, 1, 0};
}  // namespace

void CowMovement::OnFirstFrame() {
    startPosition = transform().position();
    StartRoutine(CowBehaviorRoutine());
}

engine::Routine CowMovement::CowBehaviorRoutine() {
    for (;;) {
        SetBool("StandIdle", true);
        co_await engine::Seconds{standTime};
        // No wait separates lowering this flag from raising "Walk", so no frame is drawn between
        // the two.
        SetBool("StandIdle", false);
        SetNewTargetPosition();
        SetBool("Walk", true);
        // The walk ends only when a step lands inside this radius; at speed 2 and 60 frames a
        // second a step is about 0.033, a third of it.
        while (glm::distance(transform().position(), targetPosition) > kArrivedDistance) {
            MoveTowardsTarget();
            co_await engine::NextFrame{};
        }
        SetBool("Walk", false);
        SetBool("Idle", true);
        co_await engine::Seconds{idleTime};
        SetBool("Idle", false);
    }
}

void CowMovement::SetNewTargetPosition() {
    const float dx = world().random().Range(-walkAreaRadius, walkAreaRadius);
    const float dz = world().random().Range(-walkAreaRadius, walkAreaRadius);
    // The height stays that of home. With a radius of 5 a corner of the square lies about 7.07
    // away.
    targetPosition = startPosition + glm::vec3(dx, 0, dz);
}

void CowMovement::MoveTowardsTarget() {
    const glm::vec3 offset = targetPosition - transform().position();
    const float length = glm::length(offset);
    // On top of the target the length is near zero, and dividing by it would put invalid numbers
    // into the position.
    const glm::vec3 direction = length > kNoDirection ? offset / length : glm::vec3(0.0f);
    const float dt = world().time().deltaTime();
    transform().SetPosition(transform().position() + direction * walkSpeed * dt);
    // Straight up or down there is no heading to look along: keep the last one.
    const glm::vec3 side = glm::cross(kWorldUp, direction);
    if (length > kNoDirection && glm::dot(side, side) > 1e-8f)
        targetRotation = glm::quatLookAtLH(direction, kWorldUp);
    transform().SetRotation(
        motion::SlerpRotation(transform().rotation(), targetRotation, rotationSpeed * dt));
}

void CowMovement::SetBool(std::string_view name, bool value) {
    if (engine::Animator* controller = animator.get()) controller->SetBool(name, value);
}
