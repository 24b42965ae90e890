// A box in world space and the slab test that intersects rays with it.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Ray.h"

namespace engine {

// A box in world space: a centre, three unit axes and the half size along each. Built from a
// local box (centre, size) on an object with a world rotation and scale; intersected with rays
// by the slab test in the box's own frame. A box with a zero half size on an axis is flat and is
// still hit where a ray crosses it.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfSize{0.5f};
    float boundingRadius = 0.0f;  // of a sphere around the centre holding the whole box

    // `worldCenter` is the local centre already carried into the world.
    static OrientedBox Make(glm::vec3 worldCenter, glm::quat rotation, glm::vec3 size,
                            glm::vec3 lossyScale);

    bool IsFinite() const;
    // Distance along the ray to where it enters the box, within [0, maxDistance]; 0 when the ray
    // starts inside. The ray's direction must be of unit length (or zero: no hit).
    std::optional<float> Intersect(const Ray& ray, float maxDistance) const;
};

}  // namespace engine
