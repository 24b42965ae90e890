// One stress island started from the bootstrap with everything bought, for the stress benchmarks.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"

// One stress island (assets/scenes/tests/Stress*.json) started as the player starts the game,
// from the bootstrap, on a save in which every station and pick-up slot is bought, so workers
// serve from the first frame. The sizes the authored data cannot reach are set up through the
// shop's public operations only: customers spawned at every free point, an order of any size.
// Shared by the stress tests and the stress benchmarks; header-only so both programs use it.
class StressShop {
public:
    // The stations of the stress islands are numbered from 0; none has more than this many.
    static constexpr int kMaxStations = 16;
    static constexpr int kSlotsPerStation = 4;

    StressShop(const std::filesystem::path& assetDir, const std::string& scene,
               std::uint64_t seed = 1) {
        engine::WorldSettings settings;
        settings.assetDir = assetDir;
        settings.seed = seed;
        world_ = std::make_unique<engine::World>(settings);
        OpenEveryStation();
        world_->scenes().SetLaunchScene("tests/" + scene);
        started_ = world_->scenes().LoadNow(world_->scenes().buildList().front()).empty();
        for (int i = 0;
             started_ && i < 10 && world_->scenes().activeSceneName() != "tests/" + scene; ++i)
            Step();
        started_ = started_ && world_->scenes().activeSceneName() == "tests/" + scene;
        if (started_) {
            Step();  // first-frame hooks: the board spawns its first customer
            const auto shops = world_->FindComponents<CustomerManager>();
            shop_ = shops.empty() ? nullptr : shops.front();
            started_ = shop_ != nullptr;
        }
    }

    bool started() const { return started_; }
    engine::World& world() { return *world_; }
    CustomerManager& shop() { return *shop_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Step(kFrameSeconds);
    }
    void Play(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

    // A customer for every ready point that has none, as the board spawns one when a point opens.
    void FillEveryPoint() {
        for (const auto& point : shop_->readyCustomerPoints)
            if (point && !point->currentCustomer) shop_->StartGenCustomers(point);
    }

    // Gives the first live customer an order of `units` of its product; once a worker takes the
    // order, the board holds one task per unit. Returns that customer, or none.
    CustomerControl* OrderFromFirstCustomer(int units) {
        if (shop_->customerList.empty() || !shop_->customerList.front()) return nullptr;
        CustomerControl& customer = *shop_->customerList.front();
        customer.SetCreativeData(shop_, shop_->customerMovingSpeed, customer.productType, units);
        return &customer;
    }

    // Steps until the board holds at least `tasks` tasks; false after `maxSeconds` of game time.
    bool PlayUntilBoardHolds(std::size_t tasks, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += kFrameSeconds) {
            if (shop_->tasks.size() >= tasks) return true;
            Step();
        }
        return shop_->tasks.size() >= tasks;
    }

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    void OpenEveryStation() {
        for (int s = 0; s < kMaxStations; ++s) {
            const std::string key = "Stress_S" + std::to_string(s);
            world_->prefs().SetInt(key, 1);
            for (int slot = 1; slot <= kSlotsPerStation; ++slot)
                world_->prefs().SetInt(key + "_Slot" + std::to_string(slot), 2);  // ready
        }
    }

    std::unique_ptr<engine::World> world_;
    CustomerManager* shop_ = nullptr;
    bool started_ = false;
};
