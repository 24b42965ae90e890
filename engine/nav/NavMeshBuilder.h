// Builds one Detour mesh from walkable outlines minus carved obstacles, shrunk by the agent radius.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavSettings.h"

class dtNavMesh;

namespace engine {

// One flat convex outline in world space, either winding: a walkable area at the height of its
// points, or the footprint of an obstacle together with the height range it carves.
struct NavOutline {
    std::vector<glm::vec3> points;
    float minY = 0, maxY = 0;  // obstacles only
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
    NavMeshPtr mesh;  // none when there is nothing to walk on or the build failed
    int polygons = 0;
    std::string problem;  // why there is no mesh; empty when there is one or nothing was asked
};

// Builds one single-tile Detour mesh: the walkable outlines are rasterised as flat triangles, the
// obstacles are carved out of them, and what is left is shrunk by the agent radius.
// Heights are kept on a 1/16 m grid (rounded up), so an area authored at a multiple of 1/16 m
// (0, 0.5, 1.25...) is walked on at exactly its height.
class NavMeshBuilder {
public:
    static constexpr float kCellHeight = 1.0f / 16.0f;

    static NavBuildResult Build(const std::vector<NavOutline>& walkable,
                                const std::vector<NavOutline>& obstacles,
                                const NavSettings& settings);
};

}  // namespace engine
