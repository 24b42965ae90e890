// A piece of walkable ground, a rectangle or convex polygon, part of the navigation mesh.
#include "engine/nav/NavArea.h"

#include "engine/nav/Navigation.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(NavArea) { r.Field("size", &NavArea::size).Field("points", &NavArea::points); }

void NavArea::OnEnable() { world().Service<Navigation>().AddArea(*this); }
void NavArea::OnDisable() { world().Service<Navigation>().RemoveArea(*this); }

}  // namespace engine
