// Flat world-space outlines of navigation areas and obstacles, turned by yaw, stretched by scale.
#include "engine/nav/NavFootprint.h"

#include <cmath>

#include "engine/object/Transform.h"

namespace engine {

namespace {

// Turns local outlines into flat world-space corners and checks that an outline is convex. Box and
// Polygon reduce their input to local x and z pairs, and Place scales, turns and shifts these,
// taking the angle from Yaw. Scaling comes before turning, so it acts along the object's own axes.
std::vector<glm::vec3> Place(const Transform& transform, const std::vector<glm::vec2>& local) {
    const glm::vec3 origin = transform.position();
    const glm::vec3 scale = transform.lossyScale();
    const float yaw = NavFootprint::Yaw(transform);
    const float c = std::cos(yaw), s = std::sin(yaw);
    std::vector<glm::vec3> world;
    world.reserve(local.size());
    for (glm::vec2 p : local) {
        const float x = p.x * scale.x, z = p.y * scale.z;
        // At a yaw of 90 degrees, local (0, 2) lands 2 m along +x from the origin.
        world.push_back({origin.x + x * c + z * s, origin.y, origin.z - x * s + z * c});
    }
    return world;
}

// Sign of the turn from edge ab to edge bc on the ground plane; zero when they are in line.
float Cross(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
}

}  // namespace

float NavFootprint::Yaw(const Transform& transform) {
    const glm::vec3 f = transform.forward();
    // An object looking straight up or down has no usable forward heading, so its right axis gives
    // the same angle.
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    const glm::vec3 r = transform.right();
    return std::atan2(-r.z, r.x);
}

std::vector<glm::vec3> NavFootprint::Box(const Transform& transform, glm::vec2 size) {
    const glm::vec2 h = size * 0.5f;
    return Place(transform, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

std::vector<glm::vec3> NavFootprint::Polygon(const Transform& transform,
                                             const std::vector<glm::vec3>& points) {
    std::vector<glm::vec2> local;
    local.reserve(points.size());
    for (const glm::vec3& p : points) local.push_back({p.x, p.z});
    return Place(transform, local);
}

std::string NavFootprint::ConvexProblem(const std::vector<glm::vec3>& points) {
    const std::size_t n = points.size();
    if (n < 3) return "needs at least 3 corners, has " + std::to_string(n);
    bool left = false, right = false;
    double area = 0, turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const float turn = Cross(a, b, c);
        // The tolerance lets corners on a straight edge pass.
        left |= turn > 1e-6f;
        right |= turn < -1e-6f;
        area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
        const float along = (b.x - a.x) * (c.x - b.x) + (b.z - a.z) * (c.z - b.z);
        // The signed turns of a simple loop add up to 2 pi, about 6.283. A five-pointed star turns
        // one way throughout but reaches 4 pi, so only this sum rejects it.
        turning += std::atan2(static_cast<double>(turn), static_cast<double>(along));
    }
    if ((left && right) || std::abs(turning) > 6.3)
        return "is not convex (its corners must go round once, one way, without turning back)";
    if (std::abs(area) < 1e-6) return "encloses no area";
    return {};
}

}  // namespace engine
