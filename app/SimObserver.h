// Watches a running island for the simulator's report: events, coins and broken shop rules.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/object/Subscription.h"

class CustomerManager;
class FloatingObject;
class CustomerPoint;
class GetProductPoint;
class Task;
class MainUpgradeContent;
class MoneyManager;
class NextLevelPanel;
class PlayerControl;
class ProductionUpgrade;
namespace engine {
class NavAgent;
class World;
}  // namespace engine

// Watches a running island for the simulator's report: what happened (customers spawned and
// served, units delivered, coins earned) and whether the shop's rules held (no task or slot held
// by two workers, no customer point with two customers, nobody off the walkable area for long).
// It reads the game's objects after every frame and changes nothing.
class SimObserver {
public:
    struct Event {
        double t;
        std::string_view event;  // a name written in the observer's code, never freed
        std::int64_t coins = 0;  // what the event paid, for the events that pay (0: none)
    };

    explicit SimObserver(engine::World& world);
    void AfterFrame();

    std::int64_t customersSpawned = 0;
    std::int64_t customersServed = 0;
    std::int64_t unitsDelivered = 0;
    std::int64_t coinsEarned = 0;
    std::int64_t stationLevelsBought = 0;
    std::int64_t islandUpgradesBought = 0;
    std::int64_t islandsBought = 0;
    std::map<std::string, std::int64_t> violations;  // by kind
    std::vector<Event> events;

private:
    struct Customer {
        int delivered = 0;
        int ordered = 0;
        std::uint64_t seen = 0;  // the last frame it was in the shop's list
    };
    void Rewire();
    void CountCustomers();
    void CheckWorkers();
    void CheckPoints();
    void CheckWalkers(double dt);
    void CountPurchases();
    void CountFloatingRewards();
    void Note(const char* event, std::int64_t coins = 0);
    void Violation(const std::string& kind) { ++violations[kind]; }

    engine::World& world_;
    engine::Ref<CustomerManager> shop_;
    engine::Subscription coins_;  // to the wallet of the island in play
    std::int64_t lastBalance_ = 0;
    std::vector<engine::Ref<PlayerControl>> workers_;
    struct Menu {
        engine::Ref<ProductionUpgrade> menu;
        int level = 0;
        bool selling = false;  // an unlock menu still selling its station
    };
    std::vector<Menu> menus_;
    std::vector<std::pair<engine::Ref<MainUpgradeContent>, bool>> upgrades_;     // with "bought"
    std::vector<std::pair<engine::Ref<NextLevelPanel>, bool>> islandPanels_;     // with "complete"
    std::vector<std::pair<engine::Ref<FloatingObject>, bool>> floatingRewards_;  // with "tapped"
    std::size_t logLinesSeen_ = 0;
    int lastBuildIndex_ = -1;
    bool islandJustBought_ = false;
    std::map<std::uint64_t, Customer> customers_;  // by the customer object's creation order
    std::map<std::uint64_t, double> offMeshSeconds_;
    // Scratch lists of the per-frame checks, kept to spare the allocator.
    std::vector<const Task*> heldTasks_;
    std::vector<const GetProductPoint*> heldSlots_;
    std::vector<const CustomerPoint*> takenPoints_;
    double sinceWalkCheck_ = 0;
    int loads_ = 0;
};
