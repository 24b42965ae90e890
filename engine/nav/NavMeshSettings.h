// A scene's navigation settings, authored on one object and handed to the Navigation service.
#pragma once

#include "engine/nav/NavSettings.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// The navigation settings of a scene, authored on any one object: when it is enabled it hands its
// values to the Navigation service, and the mesh is rebuilt with them the next frame. Without
// one, the defaults of NavSettings hold. A second enabled one simply wins over the first.
class NavMeshSettings : public Behaviour {
    ENGINE_CLASS(NavMeshSettings);

public:
    float agentRadius = NavSettings{}.agentRadius;
    float agentHeight = NavSettings{}.agentHeight;
    float maxClimb = NavSettings{}.maxClimb;
    float cellSize = NavSettings{}.cellSize;
    NavAvoidance avoidance = NavSettings{}.avoidance;

private:
    void OnEnable() override;
};

}  // namespace engine
