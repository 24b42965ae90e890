// A scene's navigation settings, authored on one object and handed to the Navigation service.
#include "engine/nav/NavMeshSettings.h"

#include "engine/nav/Navigation.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(NavMeshSettings) {
    r.Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Field("maxClimb", &NavMeshSettings::maxClimb)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Field("avoidance", &NavMeshSettings::avoidance);
}

void NavMeshSettings::OnEnable() {
    world().Service<Navigation>().SetSettings(
        {agentRadius, agentHeight, maxClimb, cellSize, avoidance});
}

}  // namespace engine
