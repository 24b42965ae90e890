// Watches a running island for the simulator's report: events, coins and broken shop rules.
#include "app/SimObserver.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "ambience/FloatingObject.h"
#include "economy/MainUpgradeContent.h"
#include "economy/MoneyManager.h"
#include "economy/NextLevelPanel.h"
#include "economy/ProductionUpgrade.h"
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
// Hired workers and shut menus are watched too.
constexpr auto kEvenInactive = engine::World::FindInactive::Include;
}  // namespace

SimObserver::SimObserver(engine::World& world) : world_(world) {}

// Stamps the event with the world's current time and appends it, so `events` stays in the order
// the checks ran. Callers that pass no coins rely on the default amount.
void SimObserver::Note(const char* event, std::int64_t coins) {
    events.push_back({world_.time().time(), event, coins});
}

// A scene load brings a new shop: find its manager, wallet and workers once.
void SimObserver::Rewire() {
    // Remember this load's count first: AfterFrame compares it with the scene manager's to decide
    // whether to rewire, and a stale count would rewire on every frame.
    loads_ = world_.scenes().loadCount();
    Note("scene_loaded");
    auto shops = world_.FindComponents<CustomerManager>();
    // Null when the scene has no manager; AfterFrame then skips the customer, worker, point and
    // walker checks.
    shop_ = shops.empty() ? nullptr : shops.front();
    auto wallets = world_.FindComponents<MoneyManager>();
    // Drop the previous wallet's subscription even when the new scene has no wallet to replace it.
    coins_.Reset();
    if (!wallets.empty()) {
        MoneyManager* wallet = wallets.front();
        // Start from the balance already held, so coins carried into the scene do not count as
        // earned. From 100, a rise to 130 earns 30; spending down to 80 earns nothing but moves
        // the baseline, so a later rise to 95 earns 15.
        lastBalance_ = wallet->currentCoin;
        coins_ = wallet->onCoinUpdate.Subscribe([this](std::int64_t balance, bool up) {
            if (up) coinsEarned += balance - lastBalance_;
            lastBalance_ = balance;
        });
    }
    workers_.clear();
    for (PlayerControl* worker : world_.FindComponents<PlayerControl>(kEvenInactive))
        workers_.emplace_back(worker);
    // The lists from here on store each object's present level or flag as the baseline, so what
    // was bought or tapped before this point is not reported as new.
    menus_.clear();
    for (ProductionUpgrade* menu : world_.FindComponents<ProductionUpgrade>(kEvenInactive))
        menus_.push_back({menu, menu->level, false});
    upgrades_.clear();
    for (MainUpgradeContent* entry : world_.FindComponents<MainUpgradeContent>(kEvenInactive))
        upgrades_.emplace_back(entry, entry->isUpgraded);
    islandPanels_.clear();
    for (NextLevelPanel* panel : world_.FindComponents<NextLevelPanel>(kEvenInactive))
        islandPanels_.emplace_back(panel, panel->isAllUpgraded);
    floatingRewards_.clear();
    for (FloatingObject* reward : world_.FindComponents<FloatingObject>(kEvenInactive))
        floatingRewards_.emplace_back(reward, reward->isTapped);

    const int buildIndex = world_.scenes().activeSceneBuildIndex();
    // The purchase flag was set by CountPurchases in an earlier call. With 5 scenes in the build,
    // going from index 4 to index 1 after a purchase is a wrap; the same move without a purchase
    // is not.
    if (islandJustBought_ && buildIndex == 1 &&
        lastBuildIndex_ == world_.scenes().sceneCountInBuildSettings() - 1)
        Note("wrap_around");
    // Cleared on every load, so one purchase can explain only the load that follows it.
    islandJustBought_ = false;
    lastBuildIndex_ = buildIndex;
    // Customers of the old scene must go before CountCustomers runs, or their absence from the new
    // shop's list would count them all as served.
    customers_.clear();
    offMeshSeconds_.clear();
}

// Rewiring comes first so that the counts and checks below look at the current scene's objects.
void SimObserver::AfterFrame() {
    if (world_.scenes().loadCount() != loads_) Rewire();
    CountPurchases();
    CountFloatingRewards();
    if (!shop_) return;
    CountCustomers();
    CheckWorkers();
    CheckPoints();
    CheckWalkers(world_.time().deltaTime());
}

void SimObserver::CountCustomers() {
    // The frame number marks the customers still listed; a record left with an older number
    // belongs to one who has gone.
    const std::uint64_t frame = world_.time().frameCount();
    for (const auto& ref : shop_->customerList) {
        CustomerControl* customer = ref.get();
        if (!customer) continue;
        // Keyed by creation order instead of address, since a new customer could be allocated
        // where a destroyed one stood.
        const std::uint64_t id = customer->gameObject().creationOrder();
        auto [it, fresh] = customers_.try_emplace(id);
        it->second.seen = frame;
        if (fresh) {
            if (++customersSpawned == 1) Note("first_customer_spawned");
            // Kept here because the order size is needed after the customer has left the list,
            // when its object may be gone.
            it->second.ordered = customer->productAmount;
        }
        // Only the growth since the last look is added: an order of 3 with 1 remaining has 2
        // delivered, and if 1 was recorded before, 1 more is counted.
        const int delivered = customer->productAmount - customer->remainingAmount;
        if (delivered > it->second.delivered) {
            if (unitsDelivered == 0) Note("first_unit_delivered");
            unitsDelivered += delivered - it->second.delivered;
            it->second.delivered = delivered;
        }
    }
    // A customer leaves the shop's list when its last unit arrives: it has been served.
    for (auto it = customers_.begin(); it != customers_.end();) {
        if (it->second.seen == frame) {
            ++it;
            continue;
        }
        // The final units may arrive in the same frame the customer leaves, unseen by the loop
        // above. An order of 3 last seen with 2 delivered adds 1 here.
        unitsDelivered += std::max(0, it->second.ordered - it->second.delivered);
        if (++customersServed == 1) Note("first_customer_served");
        it = customers_.erase(it);
    }
}

void SimObserver::CountPurchases() {
    for (Menu& m : menus_) {
        const ProductionUpgrade* menu = m.menu.get();
        if (!menu) continue;
        // An unlock menu that was on offer and no longer is, whether switched off or turned into a
        // level menu, means the station was unlocked.
        const bool selling = menu->isUnlockMenu && menu->isActiveAndEnabled();
        if (m.selling && !selling) Note("station_unlocked");
        m.selling = selling;
        if (menu->isUnlockMenu || menu->level <= m.level) continue;
        // Walks through each level gained, so a jump from 3 to 5 in one frame notes two purchases
        // and does not miss a star at level 4.
        for (int level = m.level + 1; level <= menu->level; ++level) {
            ++stationLevelsBought;
            Note("level_bought");
            for (const ProductionUpgrade::Star& star : menu->stars)
                if (star.targetLevel == level) Note("star_reached");
        }
        m.level = menu->level;
    }
    for (auto& [entry, bought] : upgrades_) {
        if (!entry || bought || !entry->isUpgraded) continue;
        bought = true;
        ++islandUpgradesBought;
        Note("island_upgrade_bought");
    }
    for (auto& [panel, complete] : islandPanels_) {
        if (!panel || complete || !panel->isAllUpgraded) continue;
        complete = true;
        Note("island_completed");
    }
    // The next island is bought when the game logs it.
    const auto& lines = world_.log().lines();
    if (logLinesSeen_ > lines.size()) logLinesSeen_ = 0;  // the log dropped its oldest lines
    for (; logLinesSeen_ < lines.size(); ++logLinesSeen_)
        if (lines[logLinesSeen_].text == "next level") {
            ++islandsBought;
            islandJustBought_ = true;
            Note("next_island_bought");
        }
}

// A reward counts as tapped once per appearance: its tapped flag stays up until it shows again.
void SimObserver::CountFloatingRewards() {
    for (auto& [reward, tapped] : floatingRewards_) {
        const FloatingObject* r = reward.get();
        if (!r) continue;
        if (r->isTapped && !tapped) Note("floating_reward_tapped", r->coinsReward);
        // Stored on every frame, so the flag going down arms the next tap.
        tapped = r->isTapped;
    }
}

namespace {
// True when `item` was already in `seen`; adds it otherwise. The lists hold a handful of entries.
template <class T>
bool SeenBefore(std::vector<const T*>& seen, const T* item) {
    // Compares addresses, so two entries match only when they are the same object.
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) return true;
    seen.push_back(item);
    return false;
}
}  // namespace

void SimObserver::CheckWorkers() {
    // The member vectors are reused to save allocating each frame; they must be cleared, or last
    // frame's holders would look like duplicates.
    std::vector<const Task*>& tasks = heldTasks_;
    std::vector<const GetProductPoint*>& slots = heldSlots_;
    tasks.clear();
    slots.clear();
    for (const auto& ref : workers_) {
        const PlayerControl* worker = ref.get();
        // An idle worker holds nothing, whatever task it last looked at.
        if (!worker || !worker->gameObject().activeInHierarchy() ||
            worker->playerStatus == PlayerStatus::Idle)
            continue;
        // Each holder after the first is a violation: three workers on one task give two.
        if (const Task* task = worker->currentTask.get(); task && SeenBefore(tasks, task))
            Violation("task_held_twice");
        // A slot counts as held only in these two states; the pointer is ignored in the others.
        const bool fetching = worker->playerStatus == PlayerStatus::GettingProduct ||
                              worker->playerStatus == PlayerStatus::WaitingProduct;
        if (const GetProductPoint* slot = worker->currentGetProductPoint.get();
            fetching && slot && SeenBefore(slots, slot))
            Violation("slot_held_twice");
    }
}

void SimObserver::CheckPoints() {
    std::vector<const CustomerPoint*>& taken = takenPoints_;
    taken.clear();
    for (const auto& ref : shop_->customerList) {
        const CustomerControl* customer = ref.get();
        // A leaving customer no longer occupies its point, so another may already have taken it.
        if (!customer || customer->customerStatus == CustomerStatus::Leaving) continue;
        if (const CustomerPoint* point = customer->customerPoint.get();
            point && SeenBefore(taken, point))
            Violation("point_with_two_customers");
    }
}

void SimObserver::CheckWalkers(double dt) {
    sinceWalkCheck_ += dt;
    if (sinceWalkCheck_ < kWalkCheckSeconds) return;
    // Takes all the time gathered, not a fixed quarter second: with frames of 0.1 s the check runs
    // at about 0.3 s and charges that much.
    const double elapsed = std::exchange(sinceWalkCheck_, 0.0);
    auto& navigation = world_.Service<engine::Navigation>();
    if (!navigation.hasMesh()) return;
    std::vector<const engine::NavAgent*> agents;
    for (const auto& ref : shop_->customerList)
        if (const CustomerControl* c = ref.get(); c && c->navMeshAgent)
            agents.push_back(c->navMeshAgent.get());
    for (const auto& ref : workers_)
        if (const PlayerControl* w = ref.get(); w && w->navMeshAgent)
            agents.push_back(w->navMeshAgent.get());
    for (const engine::NavAgent* agent : agents) {
        if (!agent->isActiveAndEnabled()) continue;
        const glm::vec3 at = agent->transform().position();
        const std::optional<glm::vec3> nearest = navigation.NearestPoint(at);
        double& off = offMeshSeconds_[agent->gameObject().creationOrder()];
        // Distance is measured on the ground plane only, so a height difference does not count.
        // Having no nearest point at all counts as lost.
        const bool lost =
            !nearest || glm::distance(glm::vec2(at.x, at.z), glm::vec2(nearest->x, nearest->z)) >
                            kOffMeshMetres;
        const bool wasOver = off > kOffMeshSeconds;
        off = lost ? off + elapsed : 0.0;
        // Reports only when the limit is crossed. With checks 0.25 s apart the fourth reaches
        // exactly 1.0 and stays quiet, the fifth reports, and later ones are silent until the
        // agent returns to the mesh and its time restarts from zero.
        if (!wasOver && off > kOffMeshSeconds) Violation("agent_off_mesh");
    }
}
