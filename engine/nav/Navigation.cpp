// The world's navigation: the mesh built from areas minus obstacles, and the crowd walking on it.
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavFootprint.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationMotion.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Crowd slots grow from here by doubling: 200 agents lead to 64, 128, then 256.
constexpr int kFirstCapacity = 64;
constexpr float kUnknown = std::numeric_limits<float>::infinity();
}  // namespace

// Holds the world's navigation state. Areas, obstacles and agents are plain pointers that register
// and unregister themselves, so each must be removed before it is destroyed. Changes to areas,
// obstacles or settings only set `dirty`; the next OnInput or OnFrame then calls Build, which
// replaces mesh and crowd together and places the agents anew.
struct Navigation::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    NavSettings settings;
    std::vector<NavArea*> areas;
    std::vector<NavObstacle*> obstacles;
    std::vector<NavAgent*> agents;
    bool dirty = false;
    NavMeshPtr mesh;
    // Exists only while there is a mesh. Declared after `mesh` so that it is destroyed first,
    // being constructed over `*mesh`.
    std::unique_ptr<NavCrowd> crowd;
    int polygons = 0;
    // The problem of the latest build, so repeated builds with the same problem warn once; a
    // successful build empties it.
    std::string lastProblem;

    std::vector<NavOutline> WalkableOutlines() const;
    std::vector<NavOutline> ObstacleOutlines() const;
    void Build();
    // A new crowd of `capacity` slots, every enabled agent placed in it where it stands.
    void MakeCrowd(int capacity);
    void Attach(NavAgent& agent);
    void Unplace(NavAgent& agent);
};

// An area without points counts as a box of its `size`. One whose points are unusable is skipped
// with a warning at every build, since no earlier warning is remembered here.
std::vector<NavOutline> Navigation::Impl::WalkableOutlines() const {
    std::vector<NavOutline> outlines;
    for (const NavArea* area : areas) {
        if (area->points.empty()) {
            outlines.push_back({NavFootprint::Box(area->transform(), area->size)});
            continue;
        }
        const std::string problem = NavFootprint::ConvexProblem(area->points);
        if (problem.empty())
            outlines.push_back({NavFootprint::Polygon(area->transform(), area->points)});
        else
            world.log().Warning("NavArea on " + area->gameObject().path() + ": 'points' " +
                                problem + "; the area is left out of the navigation mesh");
    }
    return outlines;
}

std::vector<NavOutline> Navigation::Impl::ObstacleOutlines() const {
    std::vector<NavOutline> outlines;
    for (const NavObstacle* obstacle : obstacles) {
        const Transform& t = obstacle->transform();
        // The carved range is centred on the object: size.y 2 at scale 1.5 and height 1 gives a
        // half height of 1.5, so -0.5 to 2.5.
        const float halfHeight = 0.5f * obstacle->size.y * t.lossyScale().y;
        const float y = t.position().y;
        outlines.push_back({NavFootprint::Box(t, {obstacle->size.x, obstacle->size.z}),
                            y - halfHeight, y + halfHeight});
    }
    return outlines;
}

// Out of the crowd, still enabled; a walking agent walks on once it is placed again.
void Navigation::Impl::Unplace(NavAgent& agent) {
    // Read before the phase is overwritten below. The "or" on the next line keeps an older wish
    // alive when an already unplaced agent comes through again, as happens when a build without a
    // mesh is followed by one with a mesh.
    const bool walking =
        agent.phase_ == NavAgent::Phase::Pending || agent.phase_ == NavAgent::Phase::Walking;
    agent.wantsDestination_ = agent.wantsDestination_ || walking;
    agent.phase_ = NavAgent::Phase::Unplaced;
    // The slot is dropped without telling the crowd, because callers have already destroyed or
    // replaced the crowd it belonged to.
    agent.slot_ = -1;
    agent.velocity_ = glm::vec3(0.0f);
}

// Needs a mesh. All agents lose their old slot numbers before the first is attached, so one that
// cannot be placed ends with slot -1 and not with an index into the former crowd.
void Navigation::Impl::MakeCrowd(int capacity) {
    crowd = std::make_unique<NavCrowd>(*mesh, capacity, settings);
    for (NavAgent* agent : agents) Unplace(*agent);
    for (NavAgent* agent : agents) Attach(*agent);
}

void Navigation::Impl::Build() {
    dirty = false;
    NavBuildResult built = NavMeshBuilder::Build(WalkableOutlines(), ObstacleOutlines(), settings);
    if (!built.problem.empty() && built.problem != lastProblem)
        world.log().Warning("navigation mesh: " + built.problem);
    lastProblem = built.problem;
    // The crowd goes before the mesh it was constructed over is replaced.
    crowd.reset();
    mesh = std::move(built.mesh);
    polygons = built.polygons;
    // Without a mesh, agents stay enabled but unplaced, and walking ones keep their destination
    // for a later build.
    if (!mesh) {
        for (NavAgent* agent : agents) Unplace(*agent);
        return;
    }
    int capacity = kFirstCapacity;
    while (capacity < static_cast<int>(agents.size())) capacity *= 2;
    MakeCrowd(capacity);
}

// Puts an enabled agent into the crowd where its object stands, moving the object onto the mesh.
void Navigation::Impl::Attach(NavAgent& agent) {
    // With no mesh point near enough, or no slot given below, the agent stays Unplaced and keeps
    // its waiting destination until a new crowd or a Warp tries again.
    const std::optional<NavPoint> at = crowd->Nearest(agent.transform().position());
    if (!at) return;
    agent.slot_ = crowd->Add(*at, NavigationMotion::ParamsOf(agent, settings));
    if (agent.slot_ < 0) return;
    // Records what the crowd was given, so ApplySettings passes on only later changes.
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.transform().SetPosition(at->position);
    // Read back from the transform, because Follow compares the transform's own position with this
    // value to notice outside moves.
    agent.written_ = agent.transform().position();
    agent.phase_ = NavAgent::Phase::Idle;
    agent.velocity_ = glm::vec3(0.0f);
    agent.remainingKnown_ = true;
    // Asks for the original target, not the point it was snapped to before, since the mesh may
    // have changed around it.
    if (agent.wantsDestination_) {
        agent.wantsDestination_ = false;
        NavigationMotion::Request(*crowd, agent, agent.requested_);
    }
}

Navigation::Navigation(World& world) : impl_(std::make_unique<Impl>(world)) {}
Navigation::~Navigation() = default;

void Navigation::OnInput(World&) {
    if (impl_->dirty) impl_->Build();
}

void Navigation::OnFrame(World& world) {
    // Catches changes made since OnInput, so agents do not step over an outdated mesh.
    if (impl_->dirty) impl_->Build();
    if (impl_->crowd)
        NavigationMotion::Frame(*impl_->crowd, impl_->agents, impl_->settings,
                                world.time().deltaTime(), world.log());
}

const NavSettings& Navigation::settings() const { return impl_->settings; }

void Navigation::SetSettings(const NavSettings& settings) {
    impl_->settings = settings;
    impl_->dirty = true;
}

void Navigation::RequestRebuild() { impl_->dirty = true; }
void Navigation::Build() { impl_->Build(); }
bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }
int Navigation::polygonCount() const { return impl_->polygons; }
// Null while there is no mesh. A rebuild or a growing crowd replaces the object, so the pointer
// must not be kept.
NavCrowd* Navigation::crowd() { return impl_->crowd.get(); }

// Searches the mesh as last built, even when a rebuild is due.
std::optional<glm::vec3> Navigation::NearestPoint(glm::vec3 point) const {
    if (!impl_->crowd) return std::nullopt;
    const std::optional<NavPoint> at = impl_->crowd->Nearest(point);
    if (!at) return std::nullopt;
    return at->position;
}

void Navigation::AddArea(NavArea& area) {
    impl_->areas.push_back(&area);
    impl_->dirty = true;
}
void Navigation::RemoveArea(NavArea& area) {
    std::erase(impl_->areas, &area);
    impl_->dirty = true;
}
void Navigation::AddObstacle(NavObstacle& obstacle) {
    impl_->obstacles.push_back(&obstacle);
    impl_->dirty = true;
}
void Navigation::RemoveObstacle(NavObstacle& obstacle) {
    std::erase(impl_->obstacles, &obstacle);
    impl_->dirty = true;
}

void Navigation::AddAgent(NavAgent& agent) {
    // Listed before the capacity check, because MakeCrowd places the agents it finds in this list,
    // the new one included.
    impl_->agents.push_back(&agent);
    agent.phase_ = NavAgent::Phase::Unplaced;
    agent.wantsDestination_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    agent.remaining_ = 0;
    agent.remainingKnown_ = true;
    agent.pathStatus_ = NavPathStatus::Complete;
    agent.destination_ = agent.transform().position();
    if (!impl_->crowd) return;
    // The 65th agent of a 64-slot crowd brings a new crowd of 128 and places everyone again;
    // otherwise only this agent is attached.
    if (static_cast<int>(impl_->agents.size()) > impl_->crowd->capacity())
        impl_->MakeCrowd(impl_->crowd->capacity() * 2);
    else impl_->Attach(agent);
}

void Navigation::RemoveAgent(NavAgent& agent) {
    // Frees the slot while its number is still known; it is reset to -1 just below.
    if (agent.slot_ >= 0 && impl_->crowd) impl_->crowd->Remove(agent.slot_);
    std::erase(impl_->agents, &agent);
    agent.slot_ = -1;
    agent.phase_ = NavAgent::Phase::Off;
    agent.wantsDestination_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    agent.remaining_ = 0;
    agent.remainingKnown_ = true;
    agent.pathStatus_ = NavPathStatus::Invalid;
}

// A disabled agent is refused, a placed one is routed at once, and an unplaced one waits only if a
// build is due.
bool Navigation::SetDestination(NavAgent& agent, glm::vec3 target) {
    if (agent.phase_ == NavAgent::Phase::Off) {
        NavigationMotion::Refuse(agent);
        return false;
    }
    agent.requested_ = target;
    if (agent.slot_ >= 0) return NavigationMotion::Request(*impl_->crowd, agent, target);
    // Not on a mesh yet: the request waits for the mesh being built, or fails when none is coming.
    if (!impl_->dirty) {
        NavigationMotion::Refuse(agent);
        return false;
    }
    agent.wantsDestination_ = true;
    // Provisional: Request decides the real status once the agent is placed.
    agent.pathStatus_ = NavPathStatus::Complete;
    return true;
}

// Also drops a destination that is still waiting for a mesh, which is why this happens before the
// slot check.
void Navigation::ResetPath(NavAgent& agent) {
    agent.wantsDestination_ = false;
    agent.pathStatus_ = NavPathStatus::Invalid;
    if (agent.slot_ < 0) return;
    NavigationMotion::Stand(*impl_->crowd, agent, 0);
}

bool Navigation::Warp(NavAgent& agent, glm::vec3 position) {
    if (agent.phase_ == NavAgent::Phase::Off) return false;
    agent.wantsDestination_ = false;
    agent.pathStatus_ = NavPathStatus::Invalid;
    // Without a crowd only the object moves, unsnapped; the result tells whether a build is due
    // that may place it there.
    if (!impl_->crowd) {
        agent.transform().SetPosition(position);
        return impl_->dirty;
    }
    const std::optional<NavPoint> at = impl_->crowd->Nearest(position);
    if (!at) return false;
    if (agent.slot_ < 0) {
        // The object moves first because Attach places the agent where its object stands.
        agent.transform().SetPosition(at->position);
        impl_->Attach(agent);
        return agent.slot_ >= 0;
    }
    impl_->crowd->Place(agent.slot_, *at);
    NavigationMotion::Stand(*impl_->crowd, agent, 0);
    agent.transform().SetPosition(at->position);
    // Keeps Follow from taking the warp for an outside move in the next frame.
    agent.written_ = agent.transform().position();
    return true;
}

float Navigation::PathDistance(const NavAgent& agent) const {
    if (agent.slot_ < 0 || !impl_->crowd) return kUnknown;
    return impl_->crowd->PathDistance(agent.slot_);
}

}  // namespace engine
