// The hub of one level's shop: ready stations and points, the spawner, the task board, the pay.
#include "island/CustomerManager.h"

#include <algorithm>
#include <string>

#include "economy/MoneyManager.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerPoint.h"
#include "island/WaitPoint.h"
#include "production/ProductionPoint.h"
#include "state/GameManager.h"

// Runs the shop loop of one level: it spawns customers at unlocked points and keeps the task list
// that their orders go through. OnFirstFrame builds the ready lists and spawns for the first ready
// point; later, a completed order brings a successor to the same point, and AddOneCustomer opens a
// further one. All three go through StartGenCustomers, which draws from the ready stations, so
// that list must be filled first. GetTask and GetNextTask look tasks up without marking them
// taken, and a task stays listed until RemoveCompletedTask.
ENGINE_REFLECT(CustomerManager) {
    r.Field("gameManager", &CustomerManager::gameManager)
        .Field("moneyManager", &CustomerManager::moneyManager)
        .Field("avaliableCustomers", &CustomerManager::avaliableCustomers)
        .Field("customerPoints", &CustomerManager::customerPoints)
        .Field("productionPoints", &CustomerManager::productionPoints)
        .Field("customerMovingSpeed", &CustomerManager::customerMovingSpeed)
        .Field("appearDistance", &CustomerManager::appearDistance)
        .Field("isSingleOrder", &CustomerManager::isSingleOrder)
        .Field("goodEmojis", &CustomerManager::goodEmojis)
        .Field("badEmojis", &CustomerManager::badEmojis)
        .Method("UpdateReadyProductions", &CustomerManager::UpdateReadyProductions)
        .Method("UpdateReadyCustomerPoint", &CustomerManager::UpdateReadyCustomerPoint)
        .Method("StartGenCustomers", &CustomerManager::StartGenCustomers)
        .Method("AddOneCustomer", &CustomerManager::AddOneCustomer)
        // The ready lists must be filled before the island upgrades replay AddOneCustomer.
        .ExecutionOrder(-100);
}

void CustomerManager::OnFirstFrame() {
    UpdateReadyProductions();
    UpdateReadyCustomerPoint();
    if (readyCustomerPoints.empty()) {
        LogNoSpawn("no ready customer point");
        return;
    }
    StartGenCustomers(readyCustomerPoints.front());
}

// Rebuilds the list from scratch, so a station unlocked later can be ordered from only after
// another call.
void CustomerManager::UpdateReadyProductions() {
    readyProductPoints.clear();
    for (const auto& point : productionPoints)
        if (point && point->isUnlocked) readyProductPoints.push_back(point);
}

void CustomerManager::UpdateReadyCustomerPoint() {
    readyCustomerPoints.clear();
    for (const auto& point : customerPoints)
        if (point && point->isUnlocked) readyCustomerPoints.push_back(point);
}

// A draw of 0.95 gives 3, 0.85 gives 2 and 0.5 gives 1. The comparison is made in double, where
// the float nearest 0.8 lies slightly above 0.8 and so gives 2.
int CustomerManager::OrderSizeFor(float drawn) {
    const double v = drawn;
    if (v > 0.9) return 3;
    if (v > 0.8) return 2;
    return 1;
}

int CustomerManager::DrawOrderSize() {
    return isSingleOrder ? 1 : OrderSizeFor(world().random().Value());
}

void CustomerManager::LogNoSpawn(const char* reason) {
    world().log().Info("CustomerManager on " + gameObject().path() + ": " + reason +
                       "; no customer spawned");
}

// One live entry in each list is enough to pass, which also keeps StartGenCustomers from drawing
// an index into an empty list.
bool CustomerManager::CanSpawnFor(const CustomerPoint* point) {
    if (!point) LogNoSpawn("no customer point to spawn for");
    else if (std::none_of(avaliableCustomers.begin(), avaliableCustomers.end(),
                          [](const auto& c) { return bool(c); }))
        LogNoSpawn("no customer look to spawn");
    else if (std::none_of(readyProductPoints.begin(), readyProductPoints.end(),
                          [](const auto& p) { return bool(p); }))
        LogNoSpawn("no ready station to order from");
    else return true;
    return false;
}

void CustomerManager::StartGenCustomers(engine::Ref<CustomerPoint> _customerPoint) {
    if (!CanSpawnFor(_customerPoint.get())) return;
    const int amount = DrawOrderSize();
    const engine::Ref<CustomerControl> look =
        avaliableCustomers[world().random().Range(0, static_cast<int>(avaliableCustomers.size()))];
    const engine::Ref<ProductionPoint> station =
        readyProductPoints[world().random().Range(0, static_cast<int>(readyProductPoints.size()))];
    // Dead references may sit beside live ones, so a draw can still miss; the spawn is then given
    // up, not drawn again.
    if (!look || !station) {
        LogNoSpawn(!look ? "the drawn customer look is gone" : "the drawn station is gone");
        return;
    }
    CustomerControl& customer = world().Instantiate(*look, &transform());
    // Looks are often kept inactive in the scene so that only their clones walk.
    if (!customer.gameObject().activeSelf()) customer.gameObject().SetActive(true);
    // SetData moves the clone to its start spot, so it must run before LookAt, which turns the
    // customer toward the wait point from there.
    customer.SetData(this, customerMovingSpeed, _customerPoint, station->productType, amount);
    _customerPoint->currentCustomer = &customer;
    _customerPoint->isUsed = true;
    if (_customerPoint->customerWaitPoint)
        customer.transform().LookAt(_customerPoint->customerWaitPoint->transform().position());
    customerList.push_back(&customer);
}

std::shared_ptr<Task> CustomerManager::GetTask(std::shared_ptr<Task>& task) {
    auto found =
        std::find_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->isTaken; });
    task = found == tasks.end() ? nullptr : *found;
    return task;
}

// Searches only behind fromTask and does not wrap: with four tasks, fromTask at index 1 and index
// 2 taken, it yields index 3. A fromTask that is not listed gives i = -1, so the search starts at
// the front. The position is found before newTask is cleared, so one variable can serve as both
// arguments.
std::shared_ptr<Task> CustomerManager::GetNextTask(std::shared_ptr<Task>& newTask,
                                                   const std::shared_ptr<Task>& fromTask) {
    const auto at = std::find(tasks.begin(), tasks.end(), fromTask);
    const long count = static_cast<long>(tasks.size());
    const long i = at == tasks.end() ? -1 : static_cast<long>(at - tasks.begin());
    newTask = nullptr;
    if (i == count - 1) return newTask;
    for (long j = i + 1; j < count; ++j)
        if (!tasks[j]->isTaken) return newTask = tasks[j];
    return newTask;
}

void CustomerManager::AddToTakeOrder(engine::Ref<CustomerControl> customerControl) {
    tasks.push_back(
        std::make_shared<Task>(TaskType::TakeOrder, customerControl, customerControl->productType));
}

void CustomerManager::AddOrder(engine::Ref<CustomerControl> customerControl) {
    tasks.push_back(
        std::make_shared<Task>(TaskType::Order, customerControl, customerControl->productType));
}

void CustomerManager::RemoveCompletedTask(const std::shared_ptr<Task>& task) {
    const auto at = std::find(tasks.begin(), tasks.end(), task);
    if (at != tasks.end()) tasks.erase(at);
}

// Only a listed customer is replaced, so a second call for the same one spawns nobody. The
// successor goes to the point the finished customer still refers to.
void CustomerManager::OrderCompleted(engine::Ref<CustomerControl> customerControl) {
    const auto at = std::find(customerList.begin(), customerList.end(), customerControl);
    if (at == customerList.end()) return;
    customerList.erase(at);
    StartGenCustomers(customerControl->customerPoint);
}

// The first ready station of the type in list order wins; with none, both the out parameter and
// the return value are null.
engine::Ref<ProductionPoint> CustomerManager::GetProductionPoint(
    engine::Ref<ProductionPoint>& productionPoint, ProductType productType) {
    const auto found =
        std::find_if(readyProductPoints.begin(), readyProductPoints.end(),
                     [productType](const auto& p) { return p && p->productType == productType; });
    productionPoint = found == readyProductPoints.end() ? nullptr : *found;
    return productionPoint;
}

void CustomerManager::AddMoney(int amount) {
    if (moneyManager) moneyManager->AddCoin(amount);
}

// The new look joins the draw even when no locked point is left; then only the choice of looks
// grows. Otherwise one point, the first locked one in list order, is opened per call.
void CustomerManager::AddOneCustomer(engine::Ref<CustomerControl> newCustomer) {
    avaliableCustomers.push_back(newCustomer);
    for (const auto& point : customerPoints) {
        if (!point || point->isUnlocked) continue;
        point->gameObject().SetActive(true);
        // The mark makes the next call move on to the following locked point, and lets a later
        // UpdateReadyCustomerPoint keep this one.
        point->isUnlocked = true;
        readyCustomerPoints.push_back(point);
        StartGenCustomers(point);
        return;
    }
}
