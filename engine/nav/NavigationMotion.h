// How the navigation service moves its agents in a frame: braking, stepping, arrivals, side-steps.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavCrowd.h"

namespace engine {

class Log;
class NavAgent;
struct NavSettings;

// How the Navigation service moves its agents in a frame, and the agent state each move leaves:
// objects moved by hand take their agents along, changed agent settings reach the crowd, walking
// agents brake toward their stopping distance, the crowd steps, arrivals stop dead, walked
// agents' objects get their new position and heading, and blocked agents step aside. Internal to
// the navigation module.
class NavigationMotion {
public:
    // An agent this close to the end of its path (beyond its stopping distance) is set on it.
    static constexpr float kArrivalSlack = 0.05f;
    // Agents stop steering round others and walls this much before their braking point: a path
    // may end at the mesh's edge, which avoidance would never let them reach.
    static constexpr float kFinalApproach = 2.0f;
    // A walking agent that gains less than this in this long is blocked (two agents pressed
    // head-on along one line never slide past each other): it steps aside and avoids until it
    // arrives.
    static constexpr float kBlockedDistance = 0.05f;
    static constexpr float kBlockedSeconds = 0.5f;
    static constexpr float kMaxStep = 0.05f;
    static constexpr int kMaxSteps = 16;

    static NavAgentParams ParamsOf(const NavAgent& agent, const NavSettings& settings);
    // Sends a placed agent toward the nearest mesh point to `target`.
    static bool Request(NavCrowd& crowd, NavAgent& agent, glm::vec3 target);
    // Stops a placed agent where it is, with no path.
    static void Stand(NavCrowd& crowd, NavAgent& agent, float remaining);
    // Marks a request that could not be made: no path, nothing remaining that can be walked.
    static void Refuse(NavAgent& agent);
    static void Frame(NavCrowd& crowd, const std::vector<NavAgent*>& agents,
                      const NavSettings& settings, float dt, Log& log);

private:
    static bool Moving(const NavAgent& agent);
    static void Follow(NavCrowd& crowd, NavAgent& agent);
    static void ApplySettings(NavCrowd& crowd, NavAgent& agent, const NavSettings& settings);
    static void Brake(NavCrowd& crowd, NavAgent& agent);
    static void Settle(NavCrowd& crowd, NavAgent& agent, Log& log);
    static void Arrive(NavCrowd& crowd, NavAgent& agent);
    static void Write(NavCrowd& crowd, NavAgent& agent, float dt);
    static void Unblock(NavCrowd& crowd, NavAgent& agent, float dt);
};

}  // namespace engine
