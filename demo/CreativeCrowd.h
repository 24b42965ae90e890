// The walking crowd of an advert demo: demo customers cloned, their arrivals and big order.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

class CustomerControl;
class CustomerManager;
class OrderBubble;

// The walking crowd of an advert demo scene (the customer queue and the expansion demos): demo
// customers cloned from templates, the test that tells when one has arrived, and the start of the
// one big order that the first of them places.
//
// It works on its owner's own fields, held by reference, so it lives inside the owning behaviour
// and never outlives it; its routines are started on (and stop with) that behaviour.
//
// Contract:
// - A spawned customer orders kDemoOrder coconuts and counts as having placed its order already:
//   it posts no order-taking task of its own, so the only tasks for demo customers are the
//   kDemoOrder fetches StartOrder posts for the first one.
// - Every customer that arrives gets its own bubble; only `addedCustomers[0]` is linked to
//   customer point 0 and given the tasks, once, when its own arrival is seen.
// - With no template to clone, or no customer point 0 to link to, nothing is done and one line
//   naming the owner goes to the log.
class CreativeCrowd {
public:
    static constexpr int kDemoOrder = 99;

    CreativeCrowd(engine::Behaviour& owner, engine::Ref<CustomerManager>& customerManager,
                  std::vector<engine::Ref<CustomerControl>>& templates,
                  std::vector<engine::Ref<CustomerControl>>& addedCustomers, float& movingSpeed,
                  engine::Ref<OrderBubble>& orderBubble);
    CreativeCrowd(const CreativeCrowd&) = delete;
    CreativeCrowd& operator=(const CreativeCrowd&) = delete;

    // A clone of a random template at the scene root, active, with its demo order set; none when
    // there is no template.
    CustomerControl* Spawn();
    // Sends a spawned customer to `destination`, appends it to the list and watches its arrival.
    void SendAndWatch(CustomerControl& customer, glm::vec3 destination);

    // Each frame from the one it starts in: once `agent` has arrived, waits one frame, gives its
    // customer a bubble and, for the first customer, starts the order. Ends with its agent.
    engine::Routine IsFinishWalk(engine::Ref<engine::NavAgent> agent);
    void StartOrder(engine::Ref<OrderBubble> bubble);

    // The arrival test of a navigation agent.
    static bool HasArrived(const engine::NavAgent& agent);

    // Blows the order of `board`'s earliest live customer up to kDemoOrder units and returns that
    // customer; none when the board has no customer. Only the fetches the customer is still owed
    // beyond those already on the board are posted, so no more units are ever on their way than
    // it owes; an order not yet placed is left for its ring, which posts the whole amount.
    static CustomerControl* ChangeFirstOrder(CustomerManager& board);
    // The heading that looks along a level `direction` (the engine's forward is +z).
    static glm::quat FacingAlong(glm::vec3 direction);
    // Fetches to post so that `customer` gets every unit it still owes.
    static int MissingFetches(const CustomerManager& board, const CustomerControl& customer);

private:
    void Complain(std::string_view what) const;

    engine::Behaviour& owner_;
    engine::Ref<CustomerManager>& customerManager_;
    std::vector<engine::Ref<CustomerControl>>& templates_;
    std::vector<engine::Ref<CustomerControl>>& addedCustomers_;
    float& movingSpeed_;
    engine::Ref<OrderBubble>& orderBubble_;
};
