// A half-line in world space: an origin and a unit direction.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space: an origin and a unit direction. The constructor normalises the
// direction; a zero direction stays zero and such a ray hits nothing.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(glm::vec3 from, glm::vec3 towards) : origin(from), direction(Unit(towards)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Unit(glm::vec3 v) {
        const float lengthSquared = glm::dot(v, v);
        return lengthSquared > 0.0f ? v / glm::sqrt(lengthSquared) : glm::vec3(0.0f);
    }
};

}  // namespace engine
