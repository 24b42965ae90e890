// How the navigation service moves its agents in a frame: braking, stepping, arrivals, side-steps.
#include "engine/nav/NavigationMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSettings.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {

// The remaining distance reported while no route length is known or there is no route.
constexpr float kUnknown = std::numeric_limits<float>::infinity();
// The object is further than this from where the service left it: something else moved it.
constexpr float kMovedByHand = 1e-3f;
// Squared, so a horizontal speed of 0.001 or less leaves the heading alone; its direction would be
// mostly noise.
constexpr float kTurnMinSpeedSq = 1e-6f;
constexpr float kPi = 3.14159265358979f;

std::string Describe(glm::vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

// Turns the object's heading toward `velocity` by at most `maxTurn` radians, keeping any tilt.
void Turn(Transform& transform, glm::vec3 velocity, float maxTurn) {
    if (velocity.x * velocity.x + velocity.z * velocity.z <= kTurnMinSpeedSq) return;
    const glm::vec3 f = transform.forward();
    // The signed angle from the heading to the velocity about +y (+z toward +x is positive).
    float delta =
        std::atan2(f.z * velocity.x - f.x * velocity.z, f.x * velocity.x + f.z * velocity.z);
    // Facing +z with a velocity along +x gives a delta of +90 degrees; a `maxTurn` of 6 degrees
    // cuts it to 6 for this call. `maxTurn` must not be negative.
    delta = std::clamp(delta, -maxTurn, maxTurn);
    if (delta == 0) return;
    // Multiplying from the left turns about the world's vertical axis, which preserves the tilt.
    transform.SetRotation(glm::angleAxis(delta, glm::vec3(0, 1, 0)) * transform.rotation());
}

}  // namespace

bool NavigationMotion::Moving(const NavAgent& agent) {
    return agent.phase_ == NavAgent::Phase::Pending || agent.phase_ == NavAgent::Phase::Walking;
}

// Negative authored values count as zero. The height comes from the world's settings, not from the
// agent.
NavAgentParams NavigationMotion::ParamsOf(const NavAgent& agent, const NavSettings& settings) {
    return {std::max(agent.radius, 0.0f), settings.agentHeight, std::max(agent.speed, 0.0f),
            std::max(agent.acceleration, 0.0f)};
}

// Needs an agent with a slot. `requested_` keeps the raw target for later repeats, while
// `destination_` holds the point on the mesh.
bool NavigationMotion::Request(NavCrowd& crowd, NavAgent& agent, glm::vec3 target) {
    const std::optional<NavPoint> at = crowd.Nearest(target);
    if (!at) {
        // Stand halts the agent in the crowd and Refuse marks the path invalid; neither does the
        // other's part.
        Stand(crowd, agent, kUnknown);
        Refuse(agent);
        return false;
    }
    agent.requested_ = target;
    agent.destination_ = at->position;
    agent.pathStatus_ = at->near ? NavPathStatus::Complete : NavPathStatus::Partial;
    // Undoes what Brake did on the way to an earlier goal: the speed cap returns to full and
    // avoidance is switched on again.
    agent.brakeSpeed_ = std::max(agent.speed, 0.0f);
    crowd.SetMaxSpeed(agent.slot_, agent.brakeSpeed_);
    crowd.SetAvoiding(agent.slot_, true);
    agent.avoiding_ = true;
    agent.keepAvoiding_ = false;
    // Restarts the watch for being stuck, so time lost on an earlier route does not count against
    // this one.
    agent.progressAt_ = agent.transform().position();
    agent.blockedFor_ = 0;
    crowd.RequestMove(agent.slot_, *at);
    agent.phase_ = NavAgent::Phase::Pending;
    agent.wantsDestination_ = false;
    agent.remaining_ = kUnknown;
    agent.remainingKnown_ = true;
    return true;
}

// Leaves `pathStatus_` alone, so callers set it where it changes. `remaining` is 0 after a reset,
// unknown after a failure and the distance left on arrival.
void NavigationMotion::Stand(NavCrowd& crowd, NavAgent& agent, float remaining) {
    crowd.Stop(agent.slot_);
    agent.phase_ = NavAgent::Phase::Idle;
    agent.wantsDestination_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    agent.remaining_ = remaining;
    agent.remainingKnown_ = true;
}

// Touches no crowd, so it also serves agents without a slot.
void NavigationMotion::Refuse(NavAgent& agent) {
    agent.wantsDestination_ = false;
    agent.pathStatus_ = NavPathStatus::Invalid;
    agent.remaining_ = kUnknown;
    agent.remainingKnown_ = true;
}

// Outside moves and changed parameters are taken in first, then the crowd steps, and objects are
// written once at the end. Braking and arrival are handled in each step, because the distance left
// changes with each one.
void NavigationMotion::Frame(NavCrowd& crowd, const std::vector<NavAgent*>& agents,
                             const NavSettings& settings, float dt, Log& log) {
    if (dt <= 0) return;
    for (NavAgent* agent : agents) {
        if (agent->slot_ < 0) continue;
        Follow(crowd, *agent);
        ApplySettings(crowd, *agent, settings);
    }
    // With a `kMaxStep` of 1/20 s, a frame of 0.12 s makes ceil(2.4) = 3 steps of 0.04 s. Once
    // `kMaxSteps` is reached the steps grow longer, so the whole frame time is still covered.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
    const float step = dt / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        for (NavAgent* agent : agents) {
            if (agent->slot_ < 0 || !Moving(*agent)) continue;
            // Remembered past the steps, because an agent that arrives in one of them is no longer
            // moving but its object must still be written.
            agent->moved_ = true;
            Brake(crowd, *agent);
        }
        crowd.Update(step);
        for (NavAgent* agent : agents)
            if (agent->slot_ >= 0) Settle(crowd, *agent, log);
    }
    for (NavAgent* agent : agents) {
        if (!agent->moved_) continue;
        // Written before Unblock, which measures progress from the object's new position. Both
        // take the whole frame's time, not one step's.
        Write(crowd, *agent, dt);
        Unblock(crowd, *agent, dt);
    }
}

// An object moved by something else takes its agent along; a walking agent walks on from there.
void NavigationMotion::Follow(NavCrowd& crowd, NavAgent& agent) {
    const glm::vec3 at = agent.transform().position();
    const glm::vec3 offset = at - agent.written_;
    if (glm::dot(offset, offset) <= kMovedByHand * kMovedByHand) return;
    // Noted even when no mesh point is found, so the same move is not searched for again every
    // frame.
    agent.written_ = at;
    const std::optional<NavPoint> onMesh = crowd.Nearest(at);
    if (!onMesh) return;
    const bool walking = Moving(agent);
    crowd.Place(agent.slot_, *onMesh);
    agent.velocity_ = glm::vec3(0.0f);
    if (walking) Request(crowd, agent, agent.requested_);
}

// Compares the agent's three own values with those last handed over. A changed agent height is not
// noticed here; it reaches the crowd through the rebuild that SetSettings asks for.
void NavigationMotion::ApplySettings(NavCrowd& crowd, NavAgent& agent,
                                     const NavSettings& settings) {
    if (agent.speed == agent.appliedSpeed_ && agent.acceleration == agent.appliedAcceleration_ &&
        agent.radius == agent.appliedRadius_)
        return;
    crowd.SetParams(agent.slot_, ParamsOf(agent, settings));
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    // The crowd has just been given the full speed, so the record must match; otherwise Brake
    // could find its cap unchanged and skip setting it again.
    agent.brakeSpeed_ = std::max(agent.speed, 0.0f);
    agent.avoiding_ = true;
}

// Caps the speed so that, braking at the agent's acceleration, it can stop at its stopping
// distance; near there, it stops avoiding.
void NavigationMotion::Brake(NavCrowd& crowd, NavAgent& agent) {
    if (agent.phase_ != NavAgent::Phase::Walking || !agent.remainingKnown_) return;
    // With 1.5 m remaining, a stopping distance of 0.5 and an acceleration of 8, room is 1 and the
    // cap is sqrt(2 * 8 * 1) = 4, even if the agent's speed is 5.
    const float room = std::max(agent.remaining_ - std::max(agent.stoppingDistance, 0.0f), 0.0f);
    const float topSpeed = std::max(agent.speed, 0.0f);
    // The floor keeps the division below finite when the acceleration is zero.
    const float braking = std::max(agent.acceleration, 1e-3f);
    // Avoidance ends once the room is no more than the braking distance from top speed, v * v / (2
    // * a), plus a margin. An agent that Unblock has moved aside keeps avoiding until its next
    // request.
    if (agent.avoiding_ && !agent.keepAvoiding_ &&
        room <= topSpeed * topSpeed / (2 * braking) + kFinalApproach) {
        crowd.SetAvoiding(agent.slot_, false);
        agent.avoiding_ = false;
    }
    const float speed = std::min(topSpeed, std::sqrt(2 * braking * room));
    if (speed == agent.brakeSpeed_) return;
    crowd.SetMaxSpeed(agent.slot_, speed);
    agent.brakeSpeed_ = speed;
}

// Reads what a crowd step did to the agent: its path found (or not), its progress, its arrival.
void NavigationMotion::Settle(NavCrowd& crowd, NavAgent& agent, Log& log) {
    if (!Moving(agent)) return;
    const NavTarget target = crowd.Target(agent.slot_);
    // Handled before anything else is read, since without a route there is no path end or distance
    // to take over.
    if (target == NavTarget::Failed || target == NavTarget::None) {
        log.Warning("NavAgent on " + agent.gameObject().path() + ": no path to " +
                    Describe(agent.destination_) + "; it stands where it is");
        Stand(crowd, agent, kUnknown);
        agent.pathStatus_ = NavPathStatus::Invalid;
        return;
    }
    agent.velocity_ = crowd.Velocity(agent.slot_);
    // While the crowd re-plans a path it follows a provisional one whose end proves nothing.
    if (target == NavTarget::Pending) return;
    agent.phase_ = NavAgent::Phase::Walking;
    // Only ever lowers the status; a target that Request already found to be off the mesh stays
    // Partial even when its path is whole.
    if (crowd.PartialPath(agent.slot_)) agent.pathStatus_ = NavPathStatus::Partial;
    // On a partial path this is the end that can be reached; the raw target stays in `requested_`.
    agent.destination_ = crowd.PathEnd(agent.slot_);
    agent.remainingKnown_ = crowd.EndInSight(agent.slot_);
    // Until the end is in sight, `remaining_` keeps its old value and must not be used for braking
    // or arrival.
    if (!agent.remainingKnown_) return;
    agent.remaining_ = crowd.CornerDistance(agent.slot_);
    if (agent.remaining_ <= std::max(agent.stoppingDistance, 0.0f) + kArrivalSlack)
        Arrive(crowd, agent);
}

void NavigationMotion::Arrive(NavCrowd& crowd, NavAgent& agent) {
    const float stop = std::max(agent.stoppingDistance, 0.0f);
    // Closes the gap that the arrival slack allows: stopping at 0.5 with 0.52 left advances 0.02
    // and reports 0.5. An agent already at 0.3 is not moved back and reports 0.3.
    if (agent.remaining_ > stop) crowd.Advance(agent.slot_, agent.remaining_ - stop);
    Stand(crowd, agent, std::min(agent.remaining_, stop));
}

void NavigationMotion::Write(NavCrowd& crowd, NavAgent& agent, float dt) {
    agent.moved_ = false;
    if (agent.slot_ < 0) return;
    Transform& transform = agent.transform();
    transform.SetPosition(crowd.Position(agent.slot_));
    agent.written_ = transform.position();
    // Degrees per second become radians for this frame: 120 over 0.05 s allows 6 degrees. An agent
    // that has just arrived has zero velocity and keeps its heading.
    if (agent.updateRotation)
        Turn(transform, agent.velocity_, std::max(agent.angularSpeed, 0.0f) * kPi / 180.0f * dt);
}

// Both step to their own right, so two agents pressed head-on part to opposite sides.
void NavigationMotion::Unblock(NavCrowd& crowd, NavAgent& agent, float dt) {
    // An agent with no speed would otherwise count as stuck forever.
    if (agent.phase_ != NavAgent::Phase::Walking || agent.speed <= 0) return;
    const glm::vec3 at = agent.transform().position();
    // Measured in a straight line from the last mark, so shuffling back and forth on the spot does
    // not count as progress.
    const glm::vec3 gained = at - agent.progressAt_;
    if (glm::dot(gained, gained) > kBlockedDistance * kBlockedDistance) {
        agent.progressAt_ = at;
        agent.blockedFor_ = 0;
        return;
    }
    agent.blockedFor_ += dt;
    if (agent.blockedFor_ < kBlockedSeconds) return;
    const glm::vec3 ahead = agent.destination_ - at;
    // Heading +z gives -x and heading -z gives +x. The length check avoids normalising a zero
    // vector when the destination is straight above, below or underfoot.
    const glm::vec3 right = glm::length(glm::vec2(ahead.x, ahead.z)) > 1e-4f
                                ? glm::normalize(glm::vec3(-ahead.z, 0, ahead.x))
                                : glm::vec3(1, 0, 0);
    if (const std::optional<NavPoint> aside =
            crowd.Nearest(at + right * std::max(agent.radius, kBlockedDistance))) {
        crowd.Place(agent.slot_, *aside);
        agent.transform().SetPosition(aside->position);
        // Marks the side-step as the service's own move, so Follow ignores it.
        agent.written_ = aside->position;
    }
    // Plans again even if no point aside was found, and restarts the stuck timer. It must come
    // before the next line because Request clears `keepAvoiding_`.
    Request(crowd, agent, agent.requested_);
    agent.keepAvoiding_ = true;
    crowd.SetAvoiding(agent.slot_, true);
}

}  // namespace engine
