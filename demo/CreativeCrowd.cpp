// The walking crowd of an advert demo: demo customers cloned, their arrivals and big order.
#include "demo/CreativeCrowd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/GameEnums.h"
#include "engine/object/Euler.h"
#include "engine/scene/ClassInfo.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"
#include "island/RandomEmoji.h"

// Clones customers for an advert demo, sends them walking and gives each one that arrives a bubble
// when a bubble template is set. Spawn makes the clone, SendAndWatch lists it and starts
// IsFinishWalk on the owner, and that routine calls StartOrder only for the customer at the front
// of the list. The sequence of SendAndWatch calls therefore decides who places the big order. The
// members refer to the owner's own fields, so a changed speed or template list counts from the
// next call on. ChangeFirstOrder works apart from this flow, on the board it is handed.
CreativeCrowd::CreativeCrowd(engine::Behaviour& owner,
                             engine::Ref<CustomerManager>& customerManager,
                             std::vector<engine::Ref<CustomerControl>>& templates,
                             std::vector<engine::Ref<CustomerControl>>& addedCustomers,
                             float& movingSpeed, engine::Ref<OrderBubble>& orderBubble)
    : owner_(owner),
      customerManager_(customerManager),
      templates_(templates),
      addedCustomers_(addedCustomers),
      movingSpeed_(movingSpeed),
      orderBubble_(orderBubble) {}

CustomerControl* CreativeCrowd::Spawn() {
    engine::World& world = owner_.world();
    if (templates_.empty()) {
        Complain("has no customer template to clone; no customer spawned");
        return nullptr;
    }
    // Passing size() as the upper bound relies on Range leaving that bound out: with 3 templates
    // the index has to be 0, 1 or 2.
    const engine::Ref<CustomerControl> look =
        templates_[world.random().Range(0, static_cast<int>(templates_.size()))];
    if (!look) {
        Complain("drew a customer template that is gone; no customer spawned");
        return nullptr;
    }
    CustomerControl& customer = world.Instantiate(*look);
    // Templates are usually kept inactive so that only their clones walk.
    if (!customer.gameObject().activeSelf()) customer.gameObject().SetActive(true);
    customer.SetCreativeData(customerManager_, movingSpeed_, ProductType::Coconut, kDemoOrder);
    // A demo customer's order is placed by StartOrder, not by the shop's order-taking ring, which
    // would post a second set of fetches (and needs a customer point it does not have).
    customer.customerStatus = CustomerStatus::OrderTaken;
    if (auto* emoji = customer.GetComponent<RandomEmoji>())
        emoji->customerManager = customerManager_;
    return &customer;
}

// A customer without a navigation agent is still listed but never watched. If it is the first one
// sent, it holds the front place and no arrival starts the order.
void CreativeCrowd::SendAndWatch(CustomerControl& customer, glm::vec3 destination) {
    engine::NavAgent* agent = customer.navMeshAgent.get();
    if (agent) {
        agent->SetEnabled(true);
        agent->SetDestination(destination);
    }
    // Listing comes before the watch starts, because IsFinishWalk compares its customer with the
    // front entry.
    addedCustomers_.push_back(&customer);
    if (agent) owner_.StartRoutine(IsFinishWalk(agent));
}

// Being close is not enough: with a stopping distance of 0.5 and 0.4 left, an agent that still has
// a path and still moves has not arrived. It counts once its velocity is exactly zero or its path
// is gone. While a path is pending, the distance is not relied on.
bool CreativeCrowd::HasArrived(const engine::NavAgent& agent) {
    const glm::vec3 v = agent.velocity();
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
           (!agent.hasPath() || glm::dot(v, v) == 0.0f);
}

engine::Routine CreativeCrowd::IsFinishWalk(engine::Ref<engine::NavAgent> agent) {
    while (agent && !HasArrived(*agent)) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The loop also ends when the agent is gone, and the agent can vanish during the extra frame,
    // so it is tested again before use.
    if (!agent) co_return;
    engine::World& world = owner_.world();
    if (!orderBubble_) {
        Complain("has no order bubble template; the arriving customer shows none");
        co_return;
    }
    OrderBubble& bubble = world.Instantiate(*orderBubble_, &agent->transform());
    if (!bubble.gameObject().activeSelf()) bubble.gameObject().SetActive(true);
    // The glm constructor takes w first, so 1, 0, 0, 0 is the identity, meaning no rotation.
    bubble.transform().SetRotation(glm::quat(1, 0, 0, 0));
    const CustomerControl* customer = agent->gameObject().GetComponent<CustomerControl>();
    if (!addedCustomers_.empty() && customer && addedCustomers_.front().get() == customer)
        StartOrder(&bubble);
}

void CreativeCrowd::StartOrder(engine::Ref<OrderBubble> bubble) {
    const engine::Ref<CustomerControl> first =
        addedCustomers_.empty() ? nullptr : addedCustomers_.front();
    CustomerManager* manager = customerManager_.get();
    CustomerPoint* point = manager && !manager->customerPoints.empty()
                               ? manager->customerPoints.front().get()
                               : nullptr;
    if (!first || !point) {
        Complain(!first ? "has no first customer to start the order for; no order started"
                        : "has no customer point 0 to start the order at; no order started");
        return;
    }
    // Customer, point and bubble are linked before the first AddOrder, so the tasks are posted for
    // a customer that already has its point. A null bubble is accepted and leaves the point
    // without one.
    first->customerPoint = point;
    point->currentCustomer = first;
    point->orderBubble = bubble;
    if (bubble) bubble->currentCustomer = first;
    for (int i = 0; i < kDemoOrder; ++i) manager->AddOrder(first);
}

CustomerControl* CreativeCrowd::ChangeFirstOrder(CustomerManager& board) {
    CustomerControl* c = board.customerList.empty() ? nullptr : board.customerList.front().get();
    if (!c) return nullptr;
    c->productAmount = c->remainingAmount = kDemoOrder;
    if (c->emojiTransform) c->emojiTransform->transform().SetLocalScale({1, 1, 1});
    if (c->customerPoint && c->customerPoint->orderBubble &&
        c->customerPoint->orderBubble->orderText)
        c->customerPoint->orderBubble->orderText->text = std::to_string(kDemoOrder);
    // Counted after remainingAmount was raised, since MissingFetches reads it: with 2 fetches
    // already on the board, 99 - 2 = 97 more are posted.
    const int missing = MissingFetches(board, *c);
    for (int i = 0; i < missing; ++i) board.AddOrder(c);
    return c;
}

// With x as the first argument, the angle is measured from +z towards +x: (0, 0, 1) gives 0
// degrees and (1, 0, 0) gives 90. The y part is ignored, and a zero direction gives heading 0.
glm::quat CreativeCrowd::FacingAlong(glm::vec3 direction) {
    return engine::EulerToRotation({0, glm::degrees(std::atan2(direction.x, direction.z)), 0});
}

// Any task of this customer other than TakeOrder counts as a fetch. With 5 units owed and 3
// fetches posted the result is 2; with 7 posted it is clamped to 0.
int CreativeCrowd::MissingFetches(const CustomerManager& board, const CustomerControl& customer) {
    int fetches = 0;
    bool orderPending = customer.customerStatus == CustomerStatus::Enter;
    for (const auto& task : board.tasks) {
        if (task->Customer.get() != &customer) continue;
        if (task->Tasktype == TaskType::TakeOrder) orderPending = true;
        else ++fetches;
    }
    return orderPending ? 0 : std::max(0, customer.remainingAmount - fetches);
}

// The text follows the owner's class name and path in the log line, so it should read on from
// them, starting with a verb.
void CreativeCrowd::Complain(std::string_view what) const {
    owner_.world().log().Info(owner_.classInfo().name + " on " + owner_.gameObject().path() + " " +
                              std::string(what));
}
