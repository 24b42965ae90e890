// Spins its object about its own local axes, on game or real time.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Spins its object about its own local axes: each frame by eulerAngles × speed × frame time
// degrees, on real frame time when isUnscaledDeltaTime (it keeps turning through a pause) and on
// game time otherwise.
class Rotate : public engine::Behaviour {
    ENGINE_CLASS(Rotate);

public:
    float speed = 0;
    glm::vec3 eulerAngles{0.0f};
    bool isUnscaledDeltaTime = false;

private:
    void EachFrame() override;

    // The last frame's turn: at a steady frame time it is the same every frame.
    glm::vec3 turnAngles_{0.0f};
    glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
};
