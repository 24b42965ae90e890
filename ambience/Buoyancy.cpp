// Keeps a physics-driven object afloat with a lift below the water line.
#include "ambience/Buoyancy.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

ENGINE_REFLECT(Buoyancy) {
    r.Field("buoyancy_force", &Buoyancy::buoyancy_force).Field("rig", &Buoyancy::rig);
}

void Buoyancy::EachFrame() {
    engine::Rigidbody* body = rig.get();
    if (!body || transform().position().y >= 0) return;
    body->AddForce(transform().up() * buoyancy_force, engine::ForceMode::Force);
}
