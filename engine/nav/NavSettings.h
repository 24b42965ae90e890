// The navigation mesh's build parameters and how carefully agents steer round each other.
#pragma once

#include "engine/scene/EnumInfo.h"

namespace engine {

// How carefully walking agents steer around each other: the number of velocities sampled per
// agent and frame (None: they only push each other apart when they overlap).
ENGINE_ENUM(NavAvoidance, None, Low, Medium, High);

// The navigation mesh's build parameters and the crowd's steering quality, world-wide.
struct NavSettings {
    float agentRadius = 0.3f;  // the mesh keeps this far from its edges and from obstacles
    float agentHeight = 2.0f;  // clearance an agent needs above the floor
    float maxClimb = 0.4f;     // step between two areas an agent may walk over
    float cellSize = 0.15f;    // horizontal resolution of the rasteriser, metres
    NavAvoidance avoidance = NavAvoidance::Low;
};

}  // namespace engine
