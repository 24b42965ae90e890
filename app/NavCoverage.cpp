// The walkable ground of a built scene as the level checker sees it.
#include "app/NavCoverage.h"

#include <cmath>
#include <functional>

#include "engine/nav/NavArea.h"
#include "engine/world/World.h"

namespace {

// Convex polygon test in either winding: the point is on no edge's outer side.
bool InsideConvex(const std::vector<glm::vec2>& corners, glm::vec2 p) {
    constexpr float kEdgeSlack = 1e-3f;
    bool anyPositive = false, anyNegative = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % corners.size()];
        // The cross product is the edge's length times the point's distance from its line, so a
        // slack scaled by the length is a plain distance of 0.001. For the edge (0, 0) to (4, 0)
        // and the point (2, -0.0005), it is -0.002, within the limit of -0.004, so the point still
        // counts as on the edge.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const float edge = std::hypot(b.x - a.x, b.y - a.y);
        if (cross > kEdgeSlack * edge) anyPositive = true;
        if (cross < -kEdgeSlack * edge) anyNegative = true;
    }
    // Fewer than three corners enclose nothing, and without the size test an empty list would
    // contain every point.
    return corners.size() >= 3 && !(anyPositive && anyNegative);
}

void Walk(const engine::GameObject& object,
          const std::function<void(const engine::GameObject&)>& visit) {
    visit(object);
    for (const engine::Transform* child : object.transform().children())
        Walk(child->gameObject(), visit);
}

}  // namespace

// The outlines are worked out once, here, so an area moved afterwards is still tested where it
// was.
NavCoverage::NavCoverage(const engine::World& world) {
    for (const engine::GameObject* root : world.roots())
        Walk(*root, [this](const engine::GameObject& object) { Add(object); });
}

void NavCoverage::Add(const engine::GameObject& object) {
    for (const engine::NavArea* area : object.GetComponents<engine::NavArea>()) {
        std::vector<glm::vec3> local = area->points;
        // An area without points is a rectangle centred on its object: a size of (4, 6) gives
        // corners at x = -2 and 2, z = -3 and 3.
        if (local.empty()) {
            const glm::vec2 half = area->size * 0.5f;
            local = {{-half.x, 0, -half.y},
                     {half.x, 0, -half.y},
                     {half.x, 0, half.y},
                     {-half.x, 0, half.y}};
        }
        Area footprint;
        // The whole area gets one height, that of its object; any y authored in a point is dropped
        // below.
        footprint.height = object.transform().position().y;
        for (glm::vec3 point : local) {
            const glm::vec3 world = object.transform().TransformPoint({point.x, 0, point.z});
            footprint.corners.emplace_back(world.x, world.z);
        }
        areas_.push_back(std::move(footprint));
    }
}

// One area must match in both height and outline. A scene with no areas covers nothing.
bool NavCoverage::Covers(glm::vec3 point) const {
    for (const Area& area : areas_)
        if (std::fabs(point.y - area.height) <= kHeightTolerance &&
            InsideConvex(area.corners, {point.x, point.z}))
            return true;
    return false;
}
