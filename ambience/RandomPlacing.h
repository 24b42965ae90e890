// Gives a decoration prop a fresh random scale and turn on every enable.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

// Gives a decoration prop a fresh look on every enable: a uniform local scale drawn from
// [minScale, maxScale] and rounded to two decimals (halves to even), and either a random whole
// number of degrees of heading about the vertical (withRotation false) or a uniformly random
// orientation in the world (true).
class RandomPlacing : public engine::Behaviour {
    ENGINE_CLASS(RandomPlacing);

public:
    float minScale = 0.8f;
    float maxScale = 1.2f;
    bool withRotation = false;

    // A scale rounded to two decimals, halves to the even neighbour.
    static float Quantise(float scale);

private:
    void OnEnable() override;
    void Execute();
    void Execute2();
};
