// Makes its object bob and rock about its rest pose, for anything that floats.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Makes its object bob up and down and rock about its rest pose, for anything that floats.
//
// Contract: on the first frame the local position is taken as the rest position and three
// per-instance factors in [0.8, 1.2] scale the authored strength, speed and rocking amplitude
// (drawn once, in that order). Each frame, with s = sin(scaled time since start × speed), the
// object sits s × strength above its rest position and leans s × rocking degrees about its local
// z axis (floatZ) or x axis, keeping its other two local angles. Bob and lean share one phase.
class FloatingControl : public engine::Behaviour {
    ENGINE_CLASS(FloatingControl);

public:
    float floatStrength = 0.5f;
    float floatSpeed = 1.0f;
    float rotateStrength = 15.0f;
    bool floatZ = false;
    glm::vec3 startPosition{0.0f};   // run time
    float randomFloatStrength = 0;   // run time
    float randomFloatSpeed = 0;      // run time
    float randomRotateStrength = 0;  // run time

private:
    void OnFirstFrame() override;
    void EachFrame() override;
    void AdjustFloatingBehavior();
};
