// Walks its object over the navigation mesh: destination, path status, speed, stopping distance.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

class Navigation;

// What an agent's last SetDestination came to; read it once pathPending() is false.
enum class NavPathStatus : std::uint8_t {
    // The path ends at the target's own point of the mesh (or the agent was never sent anywhere).
    Complete,
    // The path ends at the nearest point the agent can reach instead: the target lies off every
    // area (no mesh within NavCrowd's near box round it) or on a part of the mesh out of reach.
    Partial,
    // No path: the request failed (agent disabled, no mesh under it), the path search failed, or
    // the request was dropped (disabling, ResetPath, Warp).
    Invalid,
};

// Walks its object over the world's navigation mesh, one member of a crowd that steers round
// itself. The Navigation service moves it in step 5 of the frame, after the each-frame hooks,
// on scaled time (time scale 0 freezes it), writing the object's world position and, with
// `updateRotation`, turning the object's heading (yaw only) toward its velocity at `angularSpeed`.
//
// - Enabling puts the agent on the nearest point of the mesh and moves its object there (if the
//   mesh is not built yet, that happens when it is, before anything moves). Disabling takes it
//   out of the crowd and leaves the object where it is, with no path and zero velocity.
// - SetDestination takes the nearest point of the mesh to the target (looked for within 2 m
//   across and 4 m up or down, then over the whole mesh) and asks for a path; it returns false
//   when the agent is not enabled or there is no mesh to walk on. The path is computed in the next
//   crowd update, so pathPending() holds from the call until the end of the next frame whose
//   scaled time step is not zero; a long path finished by the crowd's path queue may take a few
//   frames more. destination() reads the point the agent walks to: the nearest mesh point, and,
//   once the path is known, the nearest reachable point when the target cannot be reached.
// - The agent brakes at `acceleration` so as to stop `stoppingDistance` short of the end of its
//   path. For the last couple of metres before it brakes it stops steering round others: the
//   crowd's avoidance treats the mesh's edge as a wall, and paths often end there. Once the rest
//   of its path is within 5 cm of `stoppingDistance`, it is set exactly `stoppingDistance` short
//   of the end and has arrived. Then it stands still: velocity exactly zero, no path, no path
//   pending, remainingDistance() <= stoppingDistance (the value on arrival, kept until the next
//   destination). Walking agents go round it; none pushes it. So the arrival test
//   `!pathPending() && remainingDistance() <= stoppingDistance && (!hasPath() || velocity() == 0)`
//   holds from the frame of arrival until the next SetDestination, and never before.
//   An agent that stands at the nearest reachable point also passes that test; pathStatus()
//   tells it apart (Partial) from one at its target (Complete).
// - A request that fails (SetDestination false, or no path found) leaves the agent standing with
//   pathStatus() Invalid and an infinite remainingDistance(), so it never reads as arrived.
// - remainingDistance(): along the path while walking; infinite while the path is pending or
//   when it could not be found; 0 for an agent never sent anywhere.
// - Moving the object by hand (its transform) moves the agent to the nearest mesh point at the
//   start of the next moving frame; a walking agent then walks on from there. The object is not
//   pulled back onto the mesh until the agent walks again (or the mesh is rebuilt, which places
//   every agent again where its object stands).
// - speed, acceleration and radius may change at any time; they apply from the next frame.
class NavAgent : public Behaviour {
    ENGINE_CLASS(NavAgent);

public:
    float speed = 3.5f;             // metres per second
    float acceleration = 8.0f;      // metres per second squared, speeding up and braking
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // metres along the path
    float radius = 0.3f;
    bool updateRotation = true;

    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    bool pathPending() const;
    float remainingDistance() const;
    bool hasPath() const { return phase_ == Phase::Walking; }
    NavPathStatus pathStatus() const { return pathStatus_; }
    glm::vec3 velocity() const { return velocity_; }
    // In the crowd, on a mesh.
    bool isOnNavMesh() const { return slot_ >= 0; }
    // Forgets the destination and stops at once (velocity zero).
    void ResetPath();
    // Puts the agent and its object on the nearest mesh point to `position`, with no path.
    bool Warp(glm::vec3 position);

private:
    friend class Navigation;
    friend class NavigationMotion;
    // Off: disabled. Unplaced: enabled, no mesh yet. Idle: on the mesh, standing.
    // Pending: waiting for its path. Walking: following its path.
    enum class Phase : std::uint8_t { Off, Unplaced, Idle, Pending, Walking };

    void OnEnable() override;
    void OnDisable() override;

    Phase phase_ = Phase::Off;
    bool wantsDestination_ = false;  // asked for before the agent was on a mesh
    int slot_ = -1;
    Navigation* navigation_ = nullptr;
    glm::vec3 requested_{0.0f};
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 written_{0.0f};  // the object's position as the service last left it
    bool moved_ = false;       // the crowd moved it this frame
    bool avoiding_ = true;
    bool keepAvoiding_ = false;  // it was blocked on this walk: no final approach without avoidance
    glm::vec3 progressAt_{0.0f};  // where it last made headway on this walk
    float blockedFor_ = 0;
    mutable float remaining_ = 0;
    mutable bool remainingKnown_ = true;
    NavPathStatus pathStatus_ = NavPathStatus::Complete;
    std::uint32_t destinationPolygon_ = 0;
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, brakeSpeed_ = -1;
};

}  // namespace engine
