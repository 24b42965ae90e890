// A box that walking agents go round, cut out of the walkable areas it stands on.
#include "engine/nav/NavObstacle.h"

#include "engine/nav/Navigation.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(NavObstacle) { r.Field("size", &NavObstacle::size); }

void NavObstacle::OnEnable() { world().Service<Navigation>().AddObstacle(*this); }
void NavObstacle::OnDisable() { world().Service<Navigation>().RemoveObstacle(*this); }

}  // namespace engine
