// A small shop built in code: floor, task board, customer look, points and stations.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GameEnums.h"
#include "economy/MoneyManager.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/OrderBubble.h"
#include "island/WaitPoint.h"
#include "production/ProductionPoint.h"
#include "production/ProgressCircle.h"
#include "state/DataManager.h"
#include "tests/support/TestWorld.h"

namespace island_test {

// A small shop built in code: a flat walkable floor round the origin, the task board on "/Shop",
// one inactive customer look that walks with a real NavAgent, customer points with their wait
// points, ring and bubble, stations, and one happy and one unhappy icon template. Add parts, then
// Start() ends the creation batch (so every on-create hook sees the wiring); the first Step runs
// the first-frame hooks, where the board spawns its first customer.
class ShopScene {
public:
    ShopScene();

    CustomerPoint& AddPoint(glm::vec3 waitPosition, bool unlocked = true,
                            Direction facing = Direction::None, bool fixedDirection = true);
    ProductionPoint& AddStation(ProductType product, int price, bool unlocked = true);
    // The wallet and the saved state it needs; coins paid land in wallet->currentCoin.
    void AddWallet();
    void Start();

    void Step(int frames = 1);
    // Queues the draws of one spawn: order size, look, station, then the appear depth offset
    // (a side draw first when `side` is given).
    void QueueSpawn(double size, int look, int station, double depth, double side = -1);
    // The draw that orders `amount` units.
    static double SizeDraw(int amount) { return amount == 3 ? 1.0 : amount == 2 ? 0.85 : 0.0; }
    // Spawns the point's customer (one frame) for `amount` units of the first station, puts it on
    // its wait point and marks its order taken; the first station supplies its units.
    CustomerControl& SpawnStanding(CustomerPoint& point, int amount);
    // The draws of completing an order: no happy icon, the replacement's spawn, then the leave
    // (a side draw first when `leaveSide` is given).
    void QueueCompletion(double leaveSide = -1, double leaveDepth = 0,
                         bool replacementSideDraw = false);
    // Frames stepped until `done` holds; fails the test after `maxSeconds` of game time.
    bool RunFor(double maxSeconds, const std::function<bool()>& done);
    int CountLines(const std::string& fragment);
    static int ChildCount(const engine::GameObject& object);

    engine::World world{testing_support::TestSettings()};
    const double step = world.time().fixedStep();
    CustomerManager* manager = nullptr;
    CustomerControl* look = nullptr;
    engine::GameObject* happyIcon = nullptr;
    engine::GameObject* sadIcon = nullptr;
    std::vector<CustomerPoint*> points;
    std::vector<ProductionPoint*> stations;
    MoneyManager* wallet = nullptr;

private:
    void BuildLook();
    engine::GameObject* templates_ = nullptr;
};

}  // namespace island_test
