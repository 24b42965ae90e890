#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

class CustomerManager;
class MoneyManager;
class PlayerControl;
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
        std::string event;
    };

    explicit SimObserver(engine::World& world);
    ~SimObserver();
    void AfterFrame();

    std::int64_t customersSpawned = 0;
    std::int64_t customersServed = 0;
    std::int64_t unitsDelivered = 0;
    std::int64_t coinsEarned = 0;
    std::map<std::string, std::int64_t> violations;  // by kind
    std::vector<Event> events;

private:
    struct Customer {
        int delivered = 0;
        int ordered = 0;
        bool served = false;
    };
    void Rewire();
    void CountCustomers();
    void CheckWorkers();
    void CheckPoints();
    void CheckWalkers(double dt);
    void Note(const char* event);
    void Violation(const std::string& kind) { ++violations[kind]; }

    engine::World& world_;
    engine::Ref<CustomerManager> shop_;
    engine::Ref<MoneyManager> wallet_;
    engine::Event<std::int64_t, bool>::Token coinToken_;
    std::int64_t lastBalance_ = 0;
    std::vector<engine::Ref<PlayerControl>> workers_;
    std::map<std::uint64_t, Customer> customers_;  // by the customer object's creation order
    std::map<std::uint64_t, double> offMeshSeconds_;
    double sinceWalkCheck_ = 0;
    int loads_ = 0;
};
