// The world's navigation: the mesh built from areas minus obstacles, and the crowd walking on it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/nav/NavSettings.h"
#include "engine/world/WorldService.h"

namespace engine {

class NavAgent;
class NavArea;
class NavCrowd;
class NavObstacle;
class World;

// The world's navigation: one Recast/Detour mesh built from every active NavArea minus every
// active NavObstacle, and the DetourCrowd that walks the NavAgents over it.
// The mesh is built in step 2 of the first frame after an area or obstacle was enabled or
// disabled (so a loaded scene has its mesh before any OnFirstFrame hook runs), or at once by
// Build(). A rebuild puts every agent back on the new mesh, where it stands, and sends walking
// agents on to their destinations again. Agents move in step 5 (after the each-frame hooks), on
// scaled time; a long frame is split into steps of at most 1/20 s. See NavAgent for an agent's
// contract. Problems (a malformed area, nothing left to walk on) are logged as warnings naming
// the object, and the mesh is built from what remains.
class Navigation : public WorldService {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    void OnInput(World& world) override;
    void OnFrame(World& world) override;

    const NavSettings& settings() const;
    // Takes effect at the next build (the next frame).
    void SetSettings(const NavSettings& settings);
    void RequestRebuild();
    void Build();
    bool hasMesh() const;
    int polygonCount() const;
    // The nearest point of the mesh (searched as NavAgent::SetDestination does), if there is a
    // mesh.
    std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;

    void AddArea(NavArea& area);
    void RemoveArea(NavArea& area);
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);

    // Engine internals: the crowd (benchmarks).
    NavCrowd* crowd();

private:
    friend class NavAgent;
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    bool SetDestination(NavAgent& agent, glm::vec3 target);
    void ResetPath(NavAgent& agent);
    bool Warp(NavAgent& agent, glm::vec3 position);
    float PathDistance(const NavAgent& agent) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
