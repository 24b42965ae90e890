// One worker of the shop: claiming tasks, taking orders, fetching units and carrying them over.
#include "island/PlayerControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/EaseAndTurn.h"
#include "core/Motion.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/WaitPoint.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"

ENGINE_REFLECT(PlayerControl) {
    r.Field("navMeshAgent", &PlayerControl::navMeshAgent)
        .Field("customerManager", &PlayerControl::customerManager)
        .Field("animator", &PlayerControl::animator)
        .Field("stackingPoint", &PlayerControl::stackingPoint)
        .Field("rotationTime", &PlayerControl::rotationTime);
}

namespace {
constexpr std::size_t kNotOnBoard = static_cast<std::size_t>(-1);
}

void PlayerControl::OnCreate() {
    // A factor applied while this worker was still unhired already took the authored speed as the
    // base and changed the agent's speed; reading the agent again would apply the factor twice.
    if (startWalkingSpeed == 0 && navMeshAgent) startWalkingSpeed = navMeshAgent->speed;
}

void PlayerControl::OnFirstFrame() {
    StartRoutine(PlayerWorkingCoro());
    SetSpeed();
}

engine::Routine PlayerControl::PlayerWorkingCoro() {
    for (;;) {
        // A worker at a filling ring waits for its unit; DelieverProduct drops it if nobody is owed
        // it.
        if (playerStatus != PlayerStatus::Idle && playerStatus != PlayerStatus::WaitingProduct &&
            !CustomerStillOwed())
            AbandonTask();

        switch (playerStatus) {
            case PlayerStatus::Idle: LookForTask(); break;
            case PlayerStatus::OrderFound:
            case PlayerStatus::GettingProduct:
            case PlayerStatus::DeliveringProduct:
                if (IsFinishWalk()) co_await StartRoutine(ArriveCoro());
                else if (WalkFailed()) RetryWalk();
                break;
            case PlayerStatus::AskingOrder:
            case PlayerStatus::WaitingProduct: break;
        }
        co_await engine::Seconds{kTickSeconds};
    }
}

engine::Routine PlayerControl::ArriveCoro() {
    if (currentWaitPoint) {
        navMeshAgent->SetEnabled(false);
        const glm::vec3 spot = currentWaitPoint->transform().position();
        co_await StartRoutine(
            motion::EaseAndTurn(this, spot, GetTargetRotation(currentWaitPoint), rotationTime));
    }
    if (!CustomerStillOwed()) {
        AbandonTask();
        co_return;
    }
    switch (playerStatus) {
        case PlayerStatus::OrderFound: AskForOrder(); break;
        case PlayerStatus::GettingProduct: StartGetProduct(); break;
        case PlayerStatus::DeliveringProduct: co_await StartRoutine(HandOverCoro()); break;
        default: break;
    }
}

engine::Routine PlayerControl::HandOverCoro() {
    if (!currentHoldingObj) {
        AbandonTask();
        co_return;
    }
    CustomerControl& customer = *currentCustomer;
    const engine::RoutineHandle receiving =
        customer.StartRoutine(customer.ReceiveProductMoveCorotine(
            kCarrySeconds, currentHoldingObj, kCarryHeight, currentProductionPoint));
    // Polled rather than awaited: awaiting a routine that is stopped (its customer destroyed
    // mid-motion) would stop this worker's loop with it.
    while (world().scheduler().IsRunning(receiving)) co_await engine::NextFrame{};
    currentHoldingObj = nullptr;
    customerManager->RemoveCompletedTask(currentTask);
    playerStatus = PlayerStatus::Idle;
    Trigger("Idle");
}

void PlayerControl::LookForTask() {
    std::shared_ptr<Task> task;
    customerManager->GetTask(task);
    if (!task) return;
    Claim(task);
    StartOnClaimedTask();
}

void PlayerControl::Claim(const std::shared_ptr<Task>& task) {
    task->isTaken = true;
    currentTask = task;
    currentCustomer = task->Customer;
}

void PlayerControl::StartOnClaimedTask() {
    if (!CustomerStillOwed()) {
        AbandonTask();
        return;
    }
    if (currentTask->Tasktype == TaskType::Order) TryGetProduct();
    else OrderFound();
}

void PlayerControl::OrderFound() {
    currentCustomer = currentTask->Customer;
    currentCustomer->OrderTaked();
    playerStatus = PlayerStatus::OrderFound;
    currentCustomer->currentPlayer = this;
    Walk(currentCustomer->customerPoint->playerWaitPoint, "Walk");
}

void PlayerControl::AskForOrder() {
    navMeshAgent->SetEnabled(false);
    playerStatus = PlayerStatus::AskingOrder;
    currentCustomer->AskingOrder();
    Trigger("Idle");
}

void PlayerControl::OrderAsked() {
    if (playerStatus != PlayerStatus::AskingOrder) return;
    customerManager->RemoveCompletedTask(currentTask);
    currentCustomer = nullptr;
    currentTask = nullptr;
    currentWaitPoint = nullptr;
    playerStatus = PlayerStatus::Idle;
}

void PlayerControl::TryGetProduct() {
    if (!TryClaimSlot()) GetProductFail();
}

bool PlayerControl::TryClaimSlot() {
    engine::Ref<ProductionPoint> station;
    customerManager->GetProductionPoint(station, currentTask->productType);
    if (!station || !station->isUnlocked) return false;
    currentProductionPoint = station;
    if (GetProductPoint* slot = station->GetProductPoint()) {
        currentGetProductPoint = slot;
        GoGetProduct();
        return true;
    }
    if (station->isFirstProduct) station->CheckFirstUnlock();
    return false;
}

void PlayerControl::GoGetProduct() {
    currentGetProductPoint->currentPlayer = this;
    currentGetProductPoint->isUsed = true;
    playerStatus = PlayerStatus::GettingProduct;
    Walk(currentGetProductPoint->playerWaitPoint, "Walk");
}

// One flat pass down the board: every task that cannot be served is given back and the next
// unclaimed one after it is tried, until one is served or the board ends.
void PlayerControl::GetProductFail() {
    if (!currentTask) {
        playerStatus = PlayerStatus::Idle;
        return;
    }
    const auto& board = customerManager->tasks;
    std::size_t position = BoardPositionOf(currentTask);
    // Nothing a failed try does frees a slot or readies a station, so a product that found neither
    // stays without one for the rest of the pass; on a board of 100,000 tasks of one product that
    // is the whole walk.
    std::vector<ProductType> noSlot;
    const auto triedInVain = [&noSlot](const Task& task) {
        const CustomerControl* customer = task.Customer.get();
        return task.Tasktype == TaskType::Order && customer && customer->isOwedUnit() &&
               std::find(noSlot.begin(), noSlot.end(), task.productType) != noSlot.end();
    };
    for (;;) {
        currentTask->isTaken = false;
        std::size_t next = position == kNotOnBoard ? 0 : position + 1;
        std::size_t skipped = kNotOnBoard;
        for (; next < board.size() && (board[next]->isTaken || triedInVain(*board[next])); ++next)
            if (!board[next]->isTaken) skipped = next;
        if (next >= board.size()) {
            // As if the skipped tasks had been tried: the last one tried is the one given back
            // last.
            if (skipped != kNotOnBoard) Claim(board[skipped]);
            currentTask->isTaken = false;
            currentProductionPoint = nullptr;
            playerStatus = PlayerStatus::Idle;
            return;
        }
        Claim(board[next]);
        if (!CustomerStillOwed()) {
            AbandonTask();
            return;
        }
        if (currentTask->Tasktype == TaskType::TakeOrder) {
            OrderFound();
            return;
        }
        if (TryClaimSlot()) return;
        noSlot.push_back(currentTask->productType);
        position = next;
    }
}

void PlayerControl::StartGetProduct() {
    currentGetProductPoint->StartGetProduct();
    playerStatus = PlayerStatus::WaitingProduct;
    Trigger("Idle");
}

void PlayerControl::GetProductComplete(engine::Ref<engine::GameObject> product) {
    if (!product) return;
    currentHoldingObj = product;
    product->transform().SetParent(&stackingPoint->transform(), true);
    StartRoutine(BezierMoveCorotine(kCarrySeconds, product, kCarryHeight,
                                    stackingPoint->transform().position()));
    Trigger("CarryIdle");
}

void PlayerControl::DelieverProduct() {
    if (!CustomerStillOwed()) {
        AbandonTask();
        return;
    }
    playerStatus = PlayerStatus::DeliveringProduct;
    Walk(currentTask->Customer->customerPoint->playerWaitPoint, "CarryWalk");
}

engine::Routine PlayerControl::BezierMoveCorotine(float _duration,
                                                  engine::Ref<engine::GameObject> moveObj,
                                                  float targetY, glm::vec3 endPos) {
    if (!moveObj) co_return;
    const glm::vec3 start = moveObj->transform().position();
    const glm::vec3 control = motion::BezierControl(start, endPos, targetY);
    for (float elapsed = 0; elapsed < _duration; elapsed += world().time().deltaTime()) {
        moveObj->transform().SetPosition(motion::QuadraticBezier(
            start, control, endPos, motion::SmoothProgress(elapsed, _duration)));
        co_await engine::NextFrame{};
        if (!moveObj) co_return;
    }
    moveObj->transform().SetPosition(endPos);
    if (currentGetProductPoint) currentGetProductPoint->isUsed = false;
    DelieverProduct();
}

glm::quat PlayerControl::GetTargetRotation(engine::Ref<WaitPoint> waitPoint) const {
    return WaitPoint::FacingOf(waitPoint.get());
}

bool PlayerControl::IsFinishWalk() const {
    const engine::NavAgent& agent = *navMeshAgent;
    // Only a walk toward the wait point itself can end there. An agent whose request failed, is
    // still being planned or leads only to the nearest reachable point stands somewhere else,
    // and the worker would serve from across the island.
    if (!agent.enabled() || agent.pathPending() ||
        agent.pathStatus() != engine::NavPathStatus::Complete)
        return false;
    if (glm::distance(agent.destination(), transform().position()) < agent.stoppingDistance)
        return true;
    // Our agents brake to stand at the stopping distance itself, where the strict test above
    // never holds; an agent that has stopped there has arrived as well.
    return !agent.hasPath() && agent.remainingDistance() <= agent.stoppingDistance;
}

bool PlayerControl::WalkFailed() const {
    const engine::NavAgent& agent = *navMeshAgent;
    if (!agent.enabled()) return true;
    return !agent.pathPending() && !agent.hasPath() &&
           agent.pathStatus() != engine::NavPathStatus::Complete;
}

void PlayerControl::RetryWalk() {
    if (!currentWaitPoint) return;
    if (!walkFailureLogged_) {
        world().log().Warning("PlayerControl on " + gameObject().path() + ": the walk to " +
                              currentWaitPoint->gameObject().path() +
                              " failed; asking again each tick until it gets there");
        walkFailureLogged_ = true;
    }
    SendAgent();
}

void PlayerControl::SetSpeed() {
    if (startWalkingSpeed == 0) startWalkingSpeed = navMeshAgent->speed;
    if (walingSpeedMultiplier == 1) return;
    navMeshAgent->speed = walingSpeedMultiplier * startWalkingSpeed * 0.5f;
    if (animator) animator->speed = walingSpeedMultiplier * 0.5f;
}

void PlayerControl::UpdateSpeedMultiplier(int amount) {
    walingSpeedMultiplier *= static_cast<float>(amount);
    SetSpeed();
}

bool PlayerControl::CustomerStillOwed() const {
    const CustomerControl* customer = currentCustomer.get();
    return customer && customer->isOwedUnit();
}

void PlayerControl::AbandonTask() {
    if (currentHoldingObj) world().Destroy(*currentHoldingObj);
    currentHoldingObj = nullptr;
    if (playerStatus == PlayerStatus::GettingProduct) ReleaseSlot();
    if (currentTask) customerManager->RemoveCompletedTask(currentTask);
    currentTask = nullptr;
    currentCustomer = nullptr;
    currentWaitPoint = nullptr;
    currentProductionPoint = nullptr;
    currentGetProductPoint = nullptr;
    navMeshAgent->SetEnabled(false);
    playerStatus = PlayerStatus::Idle;
    Trigger("Idle");
}

void PlayerControl::ReleaseSlot() {
    GetProductPoint* slot = currentGetProductPoint.get();
    if (!slot || slot->currentPlayer.get() != this) return;
    slot->isUsed = false;
    slot->currentPlayer = nullptr;
}

void PlayerControl::Walk(engine::Ref<WaitPoint> waitPoint, const char* trigger) {
    currentWaitPoint = waitPoint;
    walkFailureLogged_ = false;
    SendAgent();
    Trigger(trigger);
}

void PlayerControl::SendAgent() {
    navMeshAgent->SetEnabled(true);
    navMeshAgent->SetDestination(currentWaitPoint->transform().position());
}

void PlayerControl::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

std::size_t PlayerControl::BoardPositionOf(const std::shared_ptr<Task>& task) const {
    const auto& board = customerManager->tasks;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i] == task) return i;
    return kNotOnBoard;
}
