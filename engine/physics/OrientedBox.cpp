// A box in world space and the slab test that intersects rays with it.
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
// The bounding sphere is widened a hair, so that rounding in the cheap test never rejects a box
// the slab test would hit.
constexpr float kRadiusSlack = 1e-3f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

OrientedBox OrientedBox::Make(glm::vec3 worldCenter, glm::quat rotation, glm::vec3 size,
                              glm::vec3 lossyScale) {
    OrientedBox box;
    box.center = worldCenter;
    box.axes[0] = rotation * glm::vec3(1, 0, 0);
    box.axes[1] = rotation * glm::vec3(0, 1, 0);
    box.axes[2] = rotation * glm::vec3(0, 0, 1);
    box.halfSize = glm::abs(size * lossyScale) * 0.5f;
    const float radius = glm::length(box.halfSize);
    box.boundingRadius = radius * (1.0f + kRadiusSlack) + kRadiusSlack;
    return box;
}

bool OrientedBox::IsFinite() const {
    return Finite(center) && Finite(axes[0]) && Finite(axes[1]) && Finite(axes[2]) &&
           Finite(halfSize) && std::isfinite(boundingRadius);
}

std::optional<float> OrientedBox::Intersect(const Ray& ray, float maxDistance) const {
    if (glm::dot(ray.direction, ray.direction) == 0.0f) return std::nullopt;
    const glm::vec3 fromCenter = ray.origin - center;
    float enter = 0.0f;
    float leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = glm::dot(fromCenter, axes[axis]);
        const float direction = glm::dot(ray.direction, axes[axis]);
        const float half = halfSize[axis];
        if (direction == 0.0f) {
            if (std::abs(origin) > half) return std::nullopt;
            continue;
        }
        const float t1 = (-half - origin) / direction;
        const float t2 = (half - origin) / direction;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace engine
