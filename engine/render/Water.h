// A sea surface drawn over the opaque world, coloured by the depth of water behind it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A sea surface the renderer draws at its object while enabled: a rectangle of `size` metres
// along the object's local x and z, lying in its local y = 0, after every opaque thing and
// blended over it, so what lies under the surface shows through.
// Its colour comes from how much water lies over the ground behind it, seen from the camera:
// `deepColour` far from the shore, blending into `shallowColour` as that depth falls to zero over
// `shallowDepth` metres, and a band of `foamColour` (its alpha: how white the band gets) where the
// water is shallowest, at the beach. Waves: swells `waveAmplitude` metres high from their middle,
// `waveLength` metres long, travelling at `waveSpeed` metres a second, on scaled time (a paused
// game has a still sea).
class Water : public Behaviour {
    ENGINE_CLASS(Water);

public:
    glm::vec2 size{100.0f, 100.0f};
    Colour deepColour{0.11f, 0.56f, 0.77f, 1.0f};
    Colour shallowColour{0.50f, 0.86f, 0.88f, 1.0f};
    Colour foamColour{1.0f, 1.0f, 1.0f, 0.9f};
    float shallowDepth = 0.6f;
    float waveAmplitude = 0.04f;
    float waveLength = 3.0f;
    float waveSpeed = 0.6f;
};

}  // namespace engine
