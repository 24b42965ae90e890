// The walkable ground of a built scene as the level checker sees it.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

// The walkable ground of a built scene as the checker sees it: the world footprint of every
// navigation area, each a convex polygon at its object's height. Areas authored inactive count
// too (ground that opens later, such as piers), and obstacles are not cut out: a point is covered
// when it lies on some area, within kHeightTolerance of that area's height.
class NavCoverage {
public:
    static constexpr float kHeightTolerance = 0.5f;

    explicit NavCoverage(const engine::World& world);

    bool Covers(glm::vec3 point) const;
    bool empty() const { return areas_.empty(); }

private:
    struct Area {
        std::vector<glm::vec2> corners;  // world x, z
        float height = 0;
    };

    void Add(const engine::GameObject& object);

    std::vector<Area> areas_;
};
