// A box-shaped volume on a scene object that ray casts and taps can hit.
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(BoxCollider) {
    r.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::OnEnable() { world().Service<PhysicsWorld>().Register(*this); }

void BoxCollider::OnDisable() { world().Service<PhysicsWorld>().Unregister(*this); }

}  // namespace engine
