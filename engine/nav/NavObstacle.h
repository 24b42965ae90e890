// A box that walking agents go round, cut out of the walkable areas it stands on.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A box that agents walk round: `size` (local x, y, z) centred on the object, turned by its yaw
// and stretched by its scale. While active and enabled it is cut out of every walkable area whose
// height lies within the box (or up to a step below it), and the hole is widened by the agent
// radius. Like an area, it changes the mesh the frame after it is enabled or disabled.
class NavObstacle : public Behaviour {
    ENGINE_CLASS(NavObstacle);

public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
