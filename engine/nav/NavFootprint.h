// Flat world-space outlines of navigation areas and obstacles, turned by yaw, stretched by scale.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// Flat outlines of navigation components in world space. Only the object's yaw turns them; its
// scale stretches them along x and z; they lie at the object's world height.
class NavFootprint {
public:
    // The four corners of a `size.x` by `size.y` rectangle (local x by local z) centred on the
    // object.
    static std::vector<glm::vec3> Box(const Transform& transform, glm::vec2 size);
    // `points` (local space; their y is ignored) placed in the world.
    static std::vector<glm::vec3> Polygon(const Transform& transform,
                                          const std::vector<glm::vec3>& points);
    // The object's heading: the angle (radians) from +z toward +x of its forward axis.
    static float Yaw(const Transform& transform);
    // Empty when `points` (local space) make a convex outline with an area, else what is wrong.
    static std::string ConvexProblem(const std::vector<glm::vec3>& points);
};

}  // namespace engine
