// A grazing animal that wanders near its home for ever: standing, walking, idling.
#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

// A grazing animal that wanders near its home for ever: stands ("StandIdle", standTime s), walks
// in a straight line to a random spot in the square of half-width walkAreaRadius around home
// ("Walk", until within 0.1 of it, turning towards it as it goes), idles ("Idle", idleTime s),
// and starts again. All on game time.
//
// Contract: home is the world position on the first frame, and the wander starts then, once; it
// stops with the object and is not restarted on re-enabling. While it runs exactly one of the
// three animator bools is true at every drawn frame. A target already within 0.1 is reached at
// once: "Walk" gives way to "Idle" in the same frame without a step.
class CowMovement : public engine::Behaviour {
    ENGINE_CLASS(CowMovement);

public:
    static constexpr float kArrivedDistance = 0.1f;

    engine::Ref<engine::Animator> animator;
    float walkSpeed = 2;
    float walkAreaRadius = 5;
    float idleTime = 2;
    float standTime = 1;
    float rotationSpeed = 2;
    glm::vec3 startPosition{0.0f};                     // run time
    glm::vec3 targetPosition{0.0f};                    // run time
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};  // run time

private:
    void OnFirstFrame() override;
    engine::Routine CowBehaviorRoutine();
    void MoveTowardsTarget();
    void SetNewTargetPosition();
    void SetBool(std::string_view name, bool value);
};
