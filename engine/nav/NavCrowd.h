// The DetourCrowd of one navigation mesh and the mesh queries its walking agents need.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/nav/NavSettings.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A point on the navigation mesh and the polygon it lies in.
struct NavPoint {
    glm::vec3 position{0.0f};
    std::uint32_t polygon = 0;
    // Found within the near box round the point looked for, not only by the whole-mesh search.
    bool near = true;
};

struct NavAgentParams {
    float radius = 0.3f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
};

enum class NavTarget { None, Pending, Valid, Failed };

// The DetourCrowd of one navigation mesh, and the mesh queries the agents need. Internal to the
// navigation module (and its benchmark, which runs the same crowd bare).
// Agents are slots [0, capacity). A stopped agent is parked: the crowd neither steers nor pushes
// it (walking agents still see it and go round it), and its velocity is exactly zero.
// Steering quality comes from NavSettings::avoidance (velocities sampled adaptively: Low 5
// directions x 2 rings, Medium refined once more, High 7 x 2 refined twice). The rest of the
// tuning is fixed: neighbours and walls are looked for within 8 agent radii (DetourCrowd keeps
// the 6 nearest neighbours), the neighbour grid's cells are as wide as that search, corridors are
// shortened by line of sight and by local re-planning, and there is no separation force (agents
// that overlap are still pushed apart).
class NavCrowd {
public:
    // Nearest-point searches look this far around a point first, then over the whole mesh.
    static constexpr float kNearHalfWidth = 2.0f;
    static constexpr float kNearHalfHeight = 4.0f;

    NavCrowd(dtNavMesh& mesh, int capacity, const NavSettings& settings);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int capacity() const { return capacity_; }
    std::optional<NavPoint> Nearest(glm::vec3 point) const;

    // A parked agent at `at`; -1 when every slot is taken.
    int Add(const NavPoint& at, const NavAgentParams& params);
    void Remove(int agent);
    void SetParams(int agent, const NavAgentParams& params);
    void SetMaxSpeed(int agent, float speed);
    // Whether the agent samples its velocity round others and walls (when the crowd's settings
    // ask for avoidance at all). Walls count as obstacles to avoidance, so an agent whose path ends
    // at the edge of the mesh stops short of it unless it stops avoiding.
    void SetAvoiding(int agent, bool avoiding);
    // Puts a (parked or walking) agent at `at` with no target and zero velocity, parked.
    void Place(int agent, const NavPoint& at);
    bool RequestMove(int agent, const NavPoint& target);
    void Stop(int agent);
    void Update(float dt);

    glm::vec3 Position(int agent) const;
    glm::vec3 Velocity(int agent) const;
    NavTarget Target(int agent) const;
    bool Parked(int agent) const;
    // The end of the agent's path: its target, or the nearest point to it that can be reached.
    glm::vec3 PathEnd(int agent) const;
    // The path found ends short of the target, at the nearest point that can be reached.
    bool PartialPath(int agent) const;
    // The path's end is among the next few corners (or right here), so CornerDistance is the full
    // remaining length.
    bool EndInSight(int agent) const;
    float CornerDistance(int agent) const;
    // The length of the whole remaining path, string-pulled along the corridor.
    float PathDistance(int agent) const;
    // Moves the agent `distance` further along its corners.
    void Advance(int agent, float distance);

    dtCrowd& raw() { return *crowd_; }

private:
    struct FreeCrowd {
        void operator()(dtCrowd* crowd) const;
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* query) const;
    };
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    int capacity_ = 0;
    unsigned char walkingFlags_ = 0;
    float meshMin_[3] = {0, 0, 0}, meshMax_[3] = {0, 0, 0};
};

}  // namespace engine
