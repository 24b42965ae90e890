#include "app/SimObserver.h"

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "economy/MoneyManager.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/PlayerControl.h"

namespace {
// How far from the walkable area an agent may stand, and for how long, before it counts as lost.
constexpr float kOffMeshMetres = 0.5f;
constexpr double kOffMeshSeconds = 1.0;
// The walkable-area check asks the navigation mesh, so it runs a few times a second.
constexpr double kWalkCheckSeconds = 0.25;
}  // namespace

SimObserver::SimObserver(engine::World& world) : world_(world) {}

SimObserver::~SimObserver() {
    if (MoneyManager* wallet = wallet_.get()) wallet->onCoinUpdate.Unsubscribe(coinToken_);
}

void SimObserver::Note(const char* event) { events.push_back({world_.time().time(), event}); }

// A scene load brings a new shop: find its manager, wallet and workers once.
void SimObserver::Rewire() {
    loads_ = world_.scenes().loadCount();
    Note("scene_loaded");
    auto shops = world_.FindComponents<CustomerManager>();
    shop_ = shops.empty() ? nullptr : shops.front();
    auto wallets = world_.FindComponents<MoneyManager>();
    wallet_ = wallets.empty() ? nullptr : wallets.front();
    if (MoneyManager* wallet = wallet_.get()) {
        lastBalance_ = wallet->currentCoin;
        coinToken_ = wallet->onCoinUpdate.Subscribe([this](std::int64_t balance, bool up) {
            if (up) coinsEarned += balance - lastBalance_;
            lastBalance_ = balance;
        });
    }
    workers_.clear();
    // Hired workers may still be inactive behind their crates: look through the whole scene.
    std::vector<engine::Transform*> stack;
    for (engine::GameObject* root : world_.roots()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        for (PlayerControl* worker : t->gameObject().GetComponents<PlayerControl>()) workers_.emplace_back(worker);
        for (engine::Transform* child : t->children()) stack.push_back(child);
    }
    customers_.clear();
    offMeshSeconds_.clear();
}

void SimObserver::AfterFrame() {
    if (world_.scenes().loadCount() != loads_) Rewire();
    if (!shop_) return;
    CountCustomers();
    CheckWorkers();
    CheckPoints();
    CheckWalkers(world_.time().deltaTime());
}

void SimObserver::CountCustomers() {
    std::set<std::uint64_t> live;
    for (const auto& ref : shop_->customerList) {
        CustomerControl* customer = ref.get();
        if (!customer) continue;
        const std::uint64_t id = customer->gameObject().creationOrder();
        live.insert(id);
        auto [it, fresh] = customers_.try_emplace(id);
        if (fresh) {
            if (++customersSpawned == 1) Note("first_customer_spawned");
            it->second.ordered = customer->productAmount;
        }
        const int delivered = customer->productAmount - customer->remainingAmount;
        if (delivered > it->second.delivered) {
            if (unitsDelivered == 0) Note("first_unit_delivered");
            unitsDelivered += delivered - it->second.delivered;
            it->second.delivered = delivered;
        }
    }
    // A customer leaves the shop's list when its last unit arrives: it has been served.
    for (auto it = customers_.begin(); it != customers_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        unitsDelivered += std::max(0, it->second.ordered - it->second.delivered);
        if (++customersServed == 1) Note("first_customer_served");
        it = customers_.erase(it);
    }
}

void SimObserver::CheckWorkers() {
    std::set<const Task*> tasks;
    std::set<const GetProductPoint*> slots;
    for (const auto& ref : workers_) {
        const PlayerControl* worker = ref.get();
        if (!worker || !worker->gameObject().activeInHierarchy()) continue;
        if (const Task* task = worker->currentTask.get(); task && !tasks.insert(task).second)
            Violation("task_held_twice");
        const bool fetching = worker->playerStatus == PlayerStatus::GettingProduct ||
                              worker->playerStatus == PlayerStatus::WaitingProduct;
        if (const GetProductPoint* slot = worker->currentGetProductPoint.get(); fetching && slot &&
                                                                               !slots.insert(slot).second)
            Violation("slot_held_twice");
    }
}

void SimObserver::CheckPoints() {
    std::map<const CustomerPoint*, int> waiting;
    for (const auto& ref : shop_->customerList) {
        const CustomerControl* customer = ref.get();
        if (!customer || customer->customerStatus == CustomerStatus::Leaving) continue;
        if (const CustomerPoint* point = customer->customerPoint.get(); point && ++waiting[point] == 2)
            Violation("point_with_two_customers");
    }
}

void SimObserver::CheckWalkers(double dt) {
    sinceWalkCheck_ += dt;
    if (sinceWalkCheck_ < kWalkCheckSeconds) return;
    const double elapsed = std::exchange(sinceWalkCheck_, 0.0);
    auto& navigation = world_.Service<engine::Navigation>();
    if (!navigation.hasMesh()) return;
    std::vector<const engine::NavAgent*> agents;
    for (const auto& ref : shop_->customerList)
        if (const CustomerControl* c = ref.get(); c && c->navMeshAgent) agents.push_back(c->navMeshAgent.get());
    for (const auto& ref : workers_)
        if (const PlayerControl* w = ref.get(); w && w->navMeshAgent) agents.push_back(w->navMeshAgent.get());
    for (const engine::NavAgent* agent : agents) {
        if (!agent->isActiveAndEnabled()) continue;
        const glm::vec3 at = agent->transform().position();
        const std::optional<glm::vec3> nearest = navigation.NearestPoint(at);
        double& off = offMeshSeconds_[agent->gameObject().creationOrder()];
        const bool lost = !nearest || glm::distance(glm::vec2(at.x, at.z), glm::vec2(nearest->x, nearest->z)) > kOffMeshMetres;
        const bool wasOver = off > kOffMeshSeconds;
        off = lost ? off + elapsed : 0.0;
        if (!wasOver && off > kOffMeshSeconds) Violation("agent_off_mesh");
    }
}
