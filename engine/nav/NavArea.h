// A piece of walkable ground, a rectangle or convex polygon, part of the navigation mesh.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A piece of walkable ground, flat at its object's world height: a `size.x` by `size.y`
// rectangle (local x by local z) centred on the object, or, when `points` is set, the convex
// polygon through those local points (their y is ignored). The object's yaw turns it and its
// scale stretches it. While active and enabled it is part of the world's navigation mesh; the
// mesh is rebuilt the frame after an area is enabled or disabled. Moving an area or editing its
// fields afterwards takes effect at the next rebuild (Navigation::RequestRebuild).
class NavArea : public Behaviour {
    ENGINE_CLASS(NavArea);

public:
    glm::vec2 size{10.0f, 10.0f};
    std::vector<glm::vec3> points;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
