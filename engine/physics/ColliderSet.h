// The world's colliders with their world boxes cached, each rebuilt only when its inputs change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/OrientedBox.h"
#include "engine/physics/Ray.h"

namespace engine {

class BoxCollider;
class Transform;

// The listed colliders of a world, each with its world box cached in flat arrays.
// Transforms keep no change flags, so each entry also keeps what its box was built from: the
// collider's centre and size and, for its object and every ancestor, the parent link and local
// position, rotation and scale. A query compares those bit for bit (loads, no maths) and rebuilds
// only the boxes whose inputs changed; then it tests every bounding sphere in one pass over
// column arrays, and only the few boxes whose sphere the ray meets with the slab test. Removal
// leaves a hole that the next query closes, keeping the remaining entries in listing order.
class ColliderSet {
public:
    struct Hit {
        BoxCollider* collider;
        float distance;
    };

    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    std::size_t size() const { return entries_.size() - holes_; }

    // The nearest box the ray enters within maxDistance; ties go to the collider listed first.
    std::optional<Hit> Nearest(const Ray& ray, float maxDistance);

private:
    // One transform's own values.
    struct Pose {
        const Transform* parent;
        glm::vec3 localPosition;
        glm::quat localRotation;
        glm::vec3 localScale;
    };
    struct Link {
        const Transform* transform;
        Pose pose;
    };
    struct Shape {
        glm::vec3 center;
        glm::vec3 size;
    };
    struct Entry {
        BoxCollider* collider;       // nullptr: a hole left by a removal
        const Transform* transform;  // the collider's own
        std::uint32_t firstLink;     // the object, then each ancestor up to the scene root
        std::uint32_t linkCount;
        Shape shape;  // the collider's centre and size
    };
    // The bounding spheres of the boxes, one column per coordinate, so that one loop tests them
    // all; a negative radius marks a box that cannot be hit (non-finite transform values).
    struct Spheres {
        std::vector<float> x, y, z, radius;
    };

    static Pose PoseOf(const Transform& transform);
    bool IsCurrent(const Entry& entry) const;
    void Refresh();
    void Rebuild(std::size_t index);
    void MarkSpheresMet(const Ray& ray, float maxDistance);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<OrientedBox> boxes_;
    Spheres spheres_;
    std::vector<Link> links_;
    // Scratch of a query, kept to spare the allocations: per entry whether the ray meets its
    // sphere, then the indices of those that it does.
    std::vector<std::uint8_t> meets_;
    std::vector<std::uint32_t> candidates_;
    std::size_t holes_ = 0;
    std::size_t staleLinks_ = 0;  // links no entry points at any more
};

}  // namespace engine
