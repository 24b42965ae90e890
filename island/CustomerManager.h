// The hub of one level's shop: ready stations and points, the spawner, the task board, the pay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"
#include "island/Task.h"

class CustomerControl;
class CustomerPoint;
class GameManager;
class MoneyManager;
class ProductionPoint;

// The hub of one level's shop: the ready lists of unlocked stations and customer points, the
// customer spawner, the task board, and the pipe from served customers to the wallet.
//
// Contract:
// - The board keeps posting order; tasks are appended at the end and removed by identity.
// - The ready lists hold entries of the authored arrays in array order; they are rebuilt from
//   scratch by the two Update operations, and only AddOneCustomer appends between rebuilds.
// - A customer point holds at most one customer: one is spawned for the first ready point on the
//   first frame, for a point opened by AddOneCustomer, and for a point whose customer completed.
// - A spawn that lacks a ready point, a customer look or a ready station spawns nothing and logs
//   one line naming this object; it never crashes.
class CustomerManager : public engine::Behaviour {
    ENGINE_CLASS(CustomerManager);

public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<MoneyManager> moneyManager;
    std::vector<engine::Ref<CustomerControl>> avaliableCustomers;
    std::vector<engine::Ref<CustomerPoint>> customerPoints;
    std::vector<engine::Ref<ProductionPoint>> productionPoints;
    float customerMovingSpeed = 2;
    float appearDistance = 15;
    std::vector<engine::Ref<CustomerControl>> customerList;
    bool isSingleOrder = false;
    std::vector<engine::Ref<ProductionPoint>> readyProductPoints;
    std::vector<engine::Ref<CustomerPoint>> readyCustomerPoints;
    std::vector<std::shared_ptr<Task>> tasks;
    std::vector<engine::Ref<engine::GameObject>> goodEmojis;
    std::vector<engine::Ref<engine::GameObject>> badEmojis;

    void UpdateReadyProductions();
    void UpdateReadyCustomerPoint();
    void StartGenCustomers(engine::Ref<CustomerPoint> _customerPoint);

    // The first unclaimed task, or none; also stored in `task`. The caller claims it at once.
    std::shared_ptr<Task> GetTask(std::shared_ptr<Task>& task);
    // The first unclaimed task after `fromTask` (from the front when `fromTask` is not on the
    // board), none when `fromTask` is the last task; also stored in `newTask`.
    std::shared_ptr<Task> GetNextTask(std::shared_ptr<Task>& newTask,
                                      const std::shared_ptr<Task>& fromTask);
    void AddToTakeOrder(engine::Ref<CustomerControl> customerControl);
    void AddOrder(engine::Ref<CustomerControl> customerControl);
    void RemoveCompletedTask(const std::shared_ptr<Task>& task);
    // Retires a customer and spawns its point's next one. A customer no longer in the live list
    // (already retired) is left alone.
    void OrderCompleted(engine::Ref<CustomerControl> customerControl);
    // The first ready station of `productType`, or none; also stored in `productionPoint`.
    engine::Ref<ProductionPoint> GetProductionPoint(engine::Ref<ProductionPoint>& productionPoint,
                                                    ProductType productType);
    void AddMoney(int amount);
    void AddOneCustomer(engine::Ref<CustomerControl> newCustomer);

    // The amount a customer orders for the drawn value: 3 above 0.9, 2 above 0.8, else 1,
    // compared in double precision.
    static int OrderSizeFor(float drawn);

private:
    void OnFirstFrame() override;
    int DrawOrderSize();
    bool CanSpawnFor(const CustomerPoint* point);
    void LogNoSpawn(const char* reason);
};
