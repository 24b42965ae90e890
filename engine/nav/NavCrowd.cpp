// The DetourCrowd of one navigation mesh and the mesh queries its walking agents need.
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

namespace {

// Runs a Detour crowd and a separate query object over one mesh, translating between the engine's
// types and Detour's. The usual course is Nearest to find a mesh point, Add to take a slot parked
// there, RequestMove to wake the agent, then Update, after which the target state, position and
// distances can be read. Place brings an agent back to the parked state, and Stop does that where
// it stands. The constructor settles the update flags and the avoidance preset that later
// parameter changes rely on.
constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPath = 256;
// Neighbours and walls are looked for within this many agent radii; the crowd holds at most six
// neighbours (fixed in DetourCrowd) and the nearest win.
constexpr float kCollisionRangeRadii = 8.0f;
constexpr float kPathOptimisationRadii = 30.0f;

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// Starts from the crowd's own preset, so weights and horizons not set here keep Detour's values.
// Low uses the first set as it stands; None also gets it, but then the constructor leaves the
// avoidance flag off and the preset goes unused.
dtObstacleAvoidanceParams AvoidanceFor(NavAvoidance quality,
                                       const dtObstacleAvoidanceParams& base) {
    dtObstacleAvoidanceParams p = base;
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    if (quality == NavAvoidance::Medium) p.adaptiveDepth = 2;
    if (quality == NavAvoidance::High) {
        p.adaptiveDivs = 7;
        p.adaptiveDepth = 3;
    }
    return p;
}

dtCrowdAgentParams ToDetour(const NavAgentParams& in, unsigned char flags) {
    dtCrowdAgentParams p{};
    p.radius = in.radius;
    p.height = in.height;
    p.maxAcceleration = in.maxAcceleration;
    p.maxSpeed = in.maxSpeed;
    // The floor of 0.1 keeps a tiny or zero radius from shrinking the search to nothing: radius
    // 0.3 looks 2.4 m around, radius 0 still looks 0.8 m.
    p.collisionQueryRange = std::max(in.radius, 0.1f) * kCollisionRangeRadii;
    p.pathOptimizationRange = std::max(in.radius, 0.1f) * kPathOptimisationRadii;
    p.separationWeight = 2.0f;
    p.updateFlags = flags;
    // Slot 0 is the preset the constructor overwrites, and filter 0 is the one Nearest and Advance
    // use, so lookups and paths agree on which polygons count.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

// Detour objects come from Detour's allocator, so they must go back through its free functions; a
// plain delete would not match.
void NavCrowd::FreeCrowd::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavCrowd::FreeQuery::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

// The crowd and the query both keep a pointer to the mesh, so it must stay alive as long as either
// is used.
NavCrowd::NavCrowd(dtNavMesh& mesh, int capacity, const NavSettings& settings)
    : crowd_(dtAllocCrowd()), query_(dtAllocNavMeshQuery()), capacity_(capacity) {
    // The crowd sizes its neighbour grid's cells at three "largest radii": cells as wide as the
    // neighbour search keep each search to a few cells.
    const float searchRange = std::max(settings.agentRadius, 0.3f) * kCollisionRangeRadii;
    crowd_->init(capacity, searchRange / 3, &mesh);
    query_->init(&mesh, kQueryNodes);
    const bool avoid = settings.avoidance != NavAvoidance::None;
    walkingFlags_ = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    const dtObstacleAvoidanceParams avoidance =
        AvoidanceFor(settings.avoidance, *crowd_->getObstacleAvoidanceParams(0));
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    // The cast selects the const overload of getTile, the public one. The tile's bounds are kept
    // for the whole-mesh search in Nearest.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(0);
    if (tile && tile->header) {
        dtVcopy(meshMin_, tile->header->bmin);
        dtVcopy(meshMax_, tile->header->bmax);
    }
}

NavCrowd::~NavCrowd() = default;

// Empty only when neither search finds a polygon that passes the filter.
std::optional<NavPoint> NavCrowd::Nearest(glm::vec3 point) const {
    const float centre[3] = {point.x, point.y, point.z};
    const dtQueryFilter* filter = crowd_->getFilter(0);
    const float near[3] = {kNearHalfWidth, kNearHalfHeight, kNearHalfWidth};
    dtPolyRef ref = 0;
    float found[3];
    query_->findNearestPoly(centre, near, filter, &ref, found);
    const bool nearby = ref != 0;
    if (!ref) {
        float all[3];
        // Half extents that reach the farther side of the bounds on each axis, plus a metre. With
        // a mesh from x = 0 to 20 and a point at x = 30, the half width is 30 + 1 = 31, so the box
        // covers -1 to 61.
        for (int a = 0; a < 3; ++a)
            all[a] =
                std::max(std::abs(centre[a] - meshMin_[a]), std::abs(centre[a] - meshMax_[a])) +
                1.0f;
        query_->findNearestPoly(centre, all, filter, &ref, found);
    }
    if (!ref) return std::nullopt;
    return NavPoint{ToVec(found), ref, nearby};
}

int NavCrowd::Add(const NavPoint& at, const NavAgentParams& params) {
    const float pos[3] = {at.position.x, at.position.y, at.position.z};
    const dtCrowdAgentParams p = ToDetour(params, walkingFlags_);
    const int agent = crowd_->addAgent(pos, &p);
    // addAgent does its own polygon lookup and leaves the agent walking; Place puts it on the
    // polygon already found and parks it.
    if (agent >= 0) Place(agent, at);
    return agent;
}

void NavCrowd::Remove(int agent) { crowd_->removeAgent(agent); }

// Replaces the whole parameter block, update flags included, so an earlier SetAvoiding(false) or
// SetMaxSpeed is undone and has to be applied again.
void NavCrowd::SetParams(int agent, const NavAgentParams& params) {
    const dtCrowdAgentParams p = ToDetour(params, walkingFlags_);
    crowd_->updateAgentParameters(agent, &p);
}

// Edits one field in place, which leaves the flags set by SetAvoiding alone.
void NavCrowd::SetMaxSpeed(int agent, float speed) {
    crowd_->getEditableAgent(agent)->params.maxSpeed = speed;
}

void NavCrowd::SetAvoiding(int agent, bool avoiding) {
    dtCrowdAgentParams& p = crowd_->getEditableAgent(agent)->params;
    p.updateFlags = avoiding
                        ? walkingFlags_
                        : static_cast<unsigned char>(walkingFlags_ & ~DT_CROWD_OBSTACLE_AVOIDANCE);
}

void NavCrowd::Place(int agent, const NavPoint& at) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    // Drops the target first, so a path request still under way cannot steer the agent after the
    // move.
    crowd_->resetMoveTarget(agent);
    const float pos[3] = {at.position.x, at.position.y, at.position.z};
    // The corridor becomes a single polygon whose start and target are both this point, so the
    // remaining distance reads zero.
    ag->corridor.reset(at.polygon, pos);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    // Neighbours and corners belong to the old position. With no corners, EndInSight and
    // CornerDistance fall back on the corridor's target.
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVcopy(ag->npos, pos);
    dtVset(ag->disp, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    // Update skips agents in this state, yet the slot stays active, so others still find it as a
    // neighbour.
    ag->state = DT_CROWDAGENT_STATE_INVALID;  // parked
}

bool NavCrowd::RequestMove(int agent, const NavPoint& target) {
    const float pos[3] = {target.position.x, target.position.y, target.position.z};
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    // Must be walking before the request: the crowd passes over agents in the invalid state when
    // it handles move targets, so a parked one would wait for ever.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // Only records the target; the path is searched for during later Update calls, and Target
    // reports how that went.
    return crowd_->requestMoveTarget(agent, target.polygon, pos);
}

void NavCrowd::Stop(int agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    const float pos[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
    // The polygon is read from the corridor before Place resets it, so the agent stays on the one
    // it stands on.
    Place(agent, NavPoint{ToVec(pos), ag->corridor.getFirstPoly()});
}

void NavCrowd::Update(float dt) { crowd_->update(dt, nullptr); }

glm::vec3 NavCrowd::Position(int agent) const { return ToVec(crowd_->getAgent(agent)->npos); }
glm::vec3 NavCrowd::Velocity(int agent) const { return ToVec(crowd_->getAgent(agent)->vel); }
bool NavCrowd::Parked(int agent) const {
    return crowd_->getAgent(agent)->state == DT_CROWDAGENT_STATE_INVALID;
}

// The three pending states are stages of one search: just asked, waiting for a place in the queue,
// and waiting for the queue's answer.
NavTarget NavCrowd::Target(int agent) const {
    switch (crowd_->getAgent(agent)->targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavTarget::Pending;
        case DT_CROWDAGENT_TARGET_VALID: return NavTarget::Valid;
        case DT_CROWDAGENT_TARGET_FAILED: return NavTarget::Failed;
        default: return NavTarget::None;
    }
}

glm::vec3 NavCrowd::PathEnd(int agent) const {
    return ToVec(crowd_->getAgent(agent)->corridor.getTarget());
}
bool NavCrowd::PartialPath(int agent) const { return crowd_->getAgent(agent)->partial; }

bool NavCrowd::EndInSight(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    // No corners left: the agent is within a centimetre of the end (the corridor drops nearer
    // ones).
    return ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
}

// Adds the legs from the agent through its known corners: from (0,0,0) by (3,0,0) to (3,0,4) gives
// 3 + 4 = 7. Unless EndInSight holds, this covers only the start of the path.
float NavCrowd::CornerDistance(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
    float length = 0;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        length += dtVdist(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    return length;
}

float NavCrowd::PathDistance(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    const dtPathCorridor& c = ag->corridor;
    float points[kMaxStraightPath * 3];
    int count = 0;
    query_->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), points,
                             nullptr, nullptr, &count, kMaxStraightPath);
    float length = 0;
    for (int i = 1; i < count; ++i) length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    // A path too long to string-pull in one go: the rest, as the crow flies.
    if (count == kMaxStraightPath) length += dtVdist(&points[(count - 1) * 3], c.getTarget());
    return length;
}

// Uses up the distance leg by leg. For 5 m with legs of 3 and 4, the first is taken whole and 2 m
// remain, which is half of the second. Distance beyond the last known corner is dropped.
void NavCrowd::Advance(int agent, float distance) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    glm::vec3 at = ToVec(ag->npos);
    // Without corners, one pass still runs and heads straight for the corridor's target.
    const int corners = std::max(ag->ncorners, 1);
    for (int i = 0; i < corners && distance > 0; ++i) {
        const glm::vec3 corner =
            ToVec(ag->ncorners ? &ag->cornerVerts[i * 3] : ag->corridor.getTarget());
        const float leg = glm::distance(at, corner);
        // A leg of zero length is taken here, so the division below never sees zero.
        if (leg <= distance) {
            at = corner;
            distance -= leg;
        } else {
            at += (corner - at) * (distance / leg);
            distance = 0;
        }
    }
    const float pos[3] = {at.x, at.y, at.z};
    // Moving through the corridor keeps its polygon list in step with the position and holds the
    // result to the mesh, so the agent's position is copied back from it.
    ag->corridor.movePosition(pos, query_.get(), crowd_->getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
}

}  // namespace engine
