/*
 * Works out where an object is drawn and what its Animator state adds. Matrix places the object
 * under its parent and Posed may lift the result; the header's Tray asks TrayAt for a hold matrix
 * and derives the tray and both hands from it. Nothing is kept between calls, and a missing or
 * disabled Animator means neither bob nor tray.
 */
#include "engine/sdl/ObjectLook.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine::sdl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWalkBob = 0.07f;

const Animator* StateOf(const GameObject& object) {
    const auto* animator = object.GetComponent<Animator>();
    return animator && animator->enabled() ? animator : nullptr;
}

}  // namespace

glm::mat4 ObjectLook::Matrix(const Transform& t, const glm::mat4& parent) {
    glm::mat4 m = glm::translate(parent, t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

glm::mat4 ObjectLook::Posed(const GameObject& object, const glm::mat4& matrix) {
    const Animator* animator = StateOf(object);
    if (!animator || animator->currentState().find("Walk") == std::string::npos) return matrix;
    // Only the fraction of the time counts, and the absolute sine peaks twice a cycle: 3.25 gives
    // phase 0.25 and the full lift of 0.07, 3.5 gives about zero.
    const double phase = animator->normalizedTime() - std::floor(animator->normalizedTime());
    const float bob = kWalkBob * std::abs(std::sin(2.0f * kPi * static_cast<float>(phase)));
    // Multiplied from the left, so the lift is along the outer space's y axis, however the object
    // is turned or scaled.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0, bob, 0)) * matrix;
}

bool ObjectLook::TrayAt(const GameObject& object, const glm::mat4& matrix, glm::mat4& hold) {
    const Animator* animator = StateOf(object);
    // A search held to position 0 tests for a prefix. `hold` is written only when the answer is
    // true.
    if (!animator || animator->currentState().rfind("Carry", 0) != 0) return false;
    const Transform* stack = object.transform().Find("Stack");
    const glm::vec3 at = stack ? stack->localPosition() : glm::vec3(0, 1.0f, 0.45f);
    hold = glm::translate(matrix, at + glm::vec3(0, -0.06f, 0));
    return true;
}

glm::mat4 ObjectLook::TrayMatrix(const glm::mat4& hold) { return glm::scale(hold, glm::vec3(0.62f, 0.06f, 0.46f)); }

glm::mat4 ObjectLook::HandMatrix(const glm::mat4& hold, float side) {
    return glm::scale(glm::translate(hold, glm::vec3(side * 0.33f, 0.0f, -0.05f)), glm::vec3(0.16f));
}

}  // namespace engine::sdl
