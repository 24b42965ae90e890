// Walks its object over the navigation mesh: destination, path status, speed, stopping distance.
#include "engine/nav/NavAgent.h"

#include <limits>

#include "engine/nav/Navigation.h"
#include "engine/world/World.h"

namespace engine {

// Passes the agent's requests to the world's Navigation service, which it joins in OnEnable and
// leaves in OnDisable. While navigation_ is null, SetDestination and Warp return false and
// ResetPath does nothing.
ENGINE_REFLECT(NavAgent) {
    r.Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Method("ResetPath", &NavAgent::ResetPath);
}

void NavAgent::OnEnable() {
    navigation_ = &world().Service<Navigation>();
    navigation_->AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (navigation_) navigation_->RemoveAgent(*this);
}

bool NavAgent::SetDestination(glm::vec3 target) {
    return navigation_ && navigation_->SetDestination(*this, target);
}

bool NavAgent::pathPending() const {
    // Unplaced with wantsDestination_ set counts as pending too.
    return phase_ == Phase::Pending || (phase_ == Phase::Unplaced && wantsDestination_);
}

float NavAgent::remainingDistance() const {
    // Infinity keeps a test such as remainingDistance() <= stoppingDistance false while the path
    // is pending.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    // PathDistance is asked on the first read while walking; later reads reuse remaining_ for as
    // long as remainingKnown_ stays set.
    if (phase_ == Phase::Walking && !remainingKnown_) {
        remaining_ = navigation_->PathDistance(*this);
        remainingKnown_ = true;
    }
    return remaining_;
}

void NavAgent::ResetPath() {
    if (navigation_) navigation_->ResetPath(*this);
}

bool NavAgent::Warp(glm::vec3 position) {
    return navigation_ && navigation_->Warp(*this, position);
}

}  // namespace engine
