// Recast's passes from rasterised walkable outlines and carved obstacles to a Detour mesh.
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <limits>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

// Turns walkable outlines into a single-tile Detour mesh, or into a message saying why none could
// be made. Build checks the input and the grid size, lets BuildPolygons run Recast's passes over
// the shared RecastParts, and hands the result to MakeDetourMesh. MakeConfig supplies the cell
// sizes and bounds that all of these steps rely on, so the size check, the rasterising and the
// stored mesh use the same grid.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Flat surfaces land one cell above a grid line, so the rasterised grid starts a hair above a
// whole metre and the finished mesh is shifted back down by the same hair.
constexpr float kGridNudge = 1.0f / 1024.0f;
constexpr double kMaxGridCells = 4096.0 * 4096.0;
// Recast keeps a span's top in 13 bits of cell heights.
constexpr double kMaxGridLayers = 8000;
// Matches Detour's own limit on vertices per polygon, so a larger value would make the tile data
// fail to build.
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;

// Keeps the first error Recast reports, for the build's message.
class RecastContext : public rcContext {
public:
    // Recast passes messages to doLog only while logging is on; the timers are not needed.
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Later errors are often consequences of the first, so the first is the one kept.
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(message, static_cast<std::size_t>(length));
    }
};

// Owns each intermediate result of one build, so any early return releases them all through
// Recast's matching free functions.
struct RecastParts {
    struct FreeHeightfield {
        void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    };
    struct FreeCompact {
        void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    };
    struct FreeContours {
        void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    };
    struct FreePolyMesh {
        void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    };
    struct FreeDetail {
        void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    };
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid{rcAllocHeightfield()};
    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact{rcAllocCompactHeightfield()};
    std::unique_ptr<rcContourSet, FreeContours> contours{rcAllocContourSet()};
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys{rcAllocPolyMesh()};
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail{rcAllocPolyMeshDetail()};
};

// Converts metres to whole cells and fits the grid round the walkable outlines. Obstacles do not
// widen the bounds, since they only take ground away. At least one outline point is needed, or the
// bounds stay inverted.
rcConfig MakeConfig(const std::vector<NavOutline>& walkable, const NavSettings& s) {
    rcConfig cfg{};
    // The floor also keeps a zero or negative cell size out of the divisions below.
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = NavMeshBuilder::kCellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    // Rounding favours caution: the height is rounded up and the climb down, so an agent is never
    // given less headroom or a higher step than its settings state.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    // The small subtraction absorbs float error: a ratio of 3.00001 stays at 3 cells, where a bare
    // ceil would give 4 and shrink the mesh by an extra cell.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits count cells, not square metres, so they grow with the cell size: 64 cells of
    // 0.25 m cover 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6 * cfg.cs;  // flat areas add no detail; the polygons carry the heights
    cfg.detailSampleMaxError = cfg.ch;
    float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (const NavOutline& outline : walkable)
        for (const glm::vec3& p : outline.points)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
    const float margin = 2 * cfg.cs;
    cfg.bmin[0] = lo[0] - margin;
    cfg.bmin[2] = lo[2] - margin;
    cfg.bmax[0] = hi[0] + margin;
    cfg.bmax[2] = hi[2] + margin;
    // A rasterised span is at least one cell thick, so a surface exactly on a grid line would get
    // its top one cell higher. When a whole number of cells fits in a metre, the nudge puts such a
    // surface just below the line, and its top rounds up to the line itself.
    cfg.bmin[1] = std::floor(lo[1]) - 1.0f + kGridNudge;
    cfg.bmax[1] = hi[1] + s.agentHeight + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// NaN compares false, so it could slip past both the bounds and the size limits in Build and reach
// the rasteriser.
bool AllFinite(const std::vector<NavOutline>& outlines) {
    for (const NavOutline& outline : outlines)
        for (const glm::vec3& p : outline.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

void RasteriseAreas(RecastContext& ctx, const std::vector<NavOutline>& walkable,
                    const rcConfig& cfg, rcHeightfield& solid) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const NavOutline& outline : walkable) {
        // All outlines share one vertex array, so each outline's indices start at its own base.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : outline.points) verts.insert(verts.end(), {p.x, p.y, p.z});
        // Cuts the outline into a fan from its first corner: five corners give (0,1,2), (0,2,3)
        // and (0,3,4). This only covers the shape correctly when it is convex.
        for (int i = 1; i + 1 < static_cast<int>(outline.points.size()); ++i)
            tris.insert(tris.end(), {base, base + i, base + i + 1});
    }
    const int triangles = static_cast<int>(tris.size() / 3);
    // Triangles are marked walkable directly, without Recast's slope test, so the winding of an
    // outline does not matter here.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangles), RC_WALKABLE_AREA);
    rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                         areas.data(), triangles, solid, cfg.walkableClimb);
}

void CarveObstacles(RecastContext& ctx, const std::vector<NavOutline>& obstacles,
                    const rcConfig& cfg, rcCompactHeightfield& compact) {
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    for (const NavOutline& obstacle : obstacles) {
        std::vector<float> verts;
        for (const glm::vec3& p : obstacle.points) verts.insert(verts.end(), {p.x, p.y, p.z});
        // The carved range starts one climb below the obstacle, so ground slightly under its base
        // is removed as well.
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(obstacle.points.size()),
                             obstacle.minY - climb, obstacle.maxY, RC_NULL_AREA, compact);
    }
}

// Recast's passes, from the rasterised areas to a polygon mesh with its height detail.
bool BuildPolygons(RecastContext& ctx, const std::vector<NavOutline>& walkable,
                   const std::vector<NavOutline>& obstacles, const rcConfig& cfg,
                   RecastParts& parts) {
    if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return false;
    RasteriseAreas(ctx, walkable, cfg, *parts.solid);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    // Removes ground with too little headroom, such as an area running close beneath another one.
    // Recast's ledge filter is not among the passes, so the rim of an area stays walkable until
    // the erosion below.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                   *parts.compact))
        return false;
    // Has to come before the erosion, which then keeps the agent's radius clear of obstacles as
    // well as of the areas' outer edges.
    CarveObstacles(ctx, obstacles, cfg, *parts.compact);
    // Each pass reads what the one before it produced, and the chain stops at the first failure.
    // The regions in particular are grown from the distance field.
    return rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) &&
           rcBuildDistanceField(&ctx, *parts.compact) &&
           rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
           rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                           *parts.contours) &&
           rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys) &&
           rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist,
                                 cfg.detailSampleMaxError, *parts.detail);
}

NavMeshPtr MakeDetourMesh(const rcConfig& cfg, const NavSettings& s, RecastParts& parts) {
    rcPolyMesh& pm = *parts.polys;
    // Recast leaves the flags at zero, and Detour's default filter accepts only polygons with some
    // flag set, so without this no query would find any ground.
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // Detour takes these in metres, unlike the cell counts in the Recast configuration.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    // Polygon vertices are stored as cell offsets from the lower bound, so shifting the bounds
    // moves the surface without touching the vertices.
    params.bmin[1] -= kGridNudge;
    params.bmax[1] -= kGridNudge;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up box lookups such as the nearest-polygon search.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    NavMeshPtr mesh(dtAllocNavMesh());
    // With this flag the mesh owns the data once init succeeds. If the allocation or init fails,
    // the buffer still belongs to this function and is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

NavBuildResult NavMeshBuilder::Build(const std::vector<NavOutline>& walkable,
                                     const std::vector<NavOutline>& obstacles,
                                     const NavSettings& settings) {
    NavBuildResult result;
    // No areas is not an error: the result carries neither a mesh nor a problem.
    if (walkable.empty()) return result;
    if (!AllFinite(walkable) || !AllFinite(obstacles)) {
        result.problem =
            "a navigation area or obstacle has a position or size that is not a finite number";
        return result;
    }
    const rcConfig cfg = MakeConfig(walkable, settings);
    // Counted in double: a huge area overflows Recast's int grid size before it can be refused.
    const double columns = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs;
    const double rows = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
    const double layers = (static_cast<double>(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
    // With 0.1 m cells, a 400 m square gives about 4004 x 4004 cells, or 16.0 million, and passes
    // the limit of 16.8 million; a 500 m square gives about 25 million and is refused.
    if (columns * rows > kMaxGridCells || layers > kMaxGridLayers) {
        result.problem = fmt::format(
            "the walkable areas span {:.0f} x {:.0f} x {:.0f} cells, more than one navigation "
            "tile holds; raise the cell size or split the level",
            columns, rows, layers);
        return result;
    }
    RecastContext ctx;
    RecastParts parts;
    if (!BuildPolygons(ctx, walkable, obstacles, cfg, parts)) {
        // A pass can fail without logging anything, in which case the message falls back on its
        // default text.
        result.problem = "Recast could not build the mesh: " +
                         (ctx.firstError.empty() ? "out of memory" : ctx.firstError);
        return result;
    }
    // Checked before the Detour step, which refuses an empty polygon mesh and would lead to the
    // wrong message.
    if (parts.polys->npolys == 0) {
        result.problem =
            "no walkable polygon is left once the areas are shrunk by the agent radius and the "
            "obstacles "
            "are carved out";
        return result;
    }
    result.mesh = MakeDetourMesh(cfg, settings, parts);
    if (!result.mesh)
        result.problem = "Detour could not store the mesh (too many vertices for one tile?)";
    else result.polygons = parts.polys->npolys;
    return result;
}

}  // namespace engine
