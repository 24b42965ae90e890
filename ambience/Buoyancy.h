// Keeps a physics-driven object afloat with a lift below the water line.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ClassInfo.h"

// Keeps a physics-driven object afloat: each rendered frame in which its world height is below
// the water line (y < 0) it adds a continuous force of buoyancy_force along its own up axis to
// `rig`. At or above the water line it does nothing. The lift therefore grows with the frame rate.
class Buoyancy : public engine::Behaviour {
    ENGINE_CLASS(Buoyancy);

public:
    float buoyancy_force = 0;
    engine::Ref<engine::Rigidbody> rig;

private:
    void EachFrame() override;
};
