// One worker of the shop: claiming tasks, taking orders, fetching units and carrying them over.
#pragma once

#include <cstddef>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/GameEnums.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"
#include "island/Task.h"

class CustomerControl;
class CustomerManager;
class GetProductPoint;
class ProductionPoint;
class WaitPoint;

// One worker of the shop. From its first frame it runs one endless work loop, ticking every 0.1 s
// of scaled time: it claims tasks from the task board, walks to customers to take their orders,
// walks to a pick-up slot of the first ready station of the ordered product, waits there for the
// slot's ring, lifts the new unit onto its stack and carries it to the customer. It carries one
// unit at a time and turns onto each wait point's facing on arrival.
//
// Contract:
// - A task is claimed (`isTaken`) in the same step in which it is found; a slot is held
//   (`isUsed`, `currentPlayer`) from the moment it is chosen until the unit has landed on the
//   stack, so two workers never share a task or a slot.
// - A task that cannot be served (no ready station, no free ready slot) is given back, and the
//   unclaimed tasks after it are tried in board order in the same step, without recursion, so a
//   board of any length is walked in one flat pass. Within that pass a product whose station had
//   no free slot has none for its later tasks either: they are given back without looking again
//   (a task whose customer is no longer owed is still abandoned when the pass reaches it).
// - A worker whose customer is gone (destroyed) or no longer owed a unit (served in full and
//   leaving) drops what it carries, releases a slot it has not started, removes the task from the
//   board and goes idle; it never hands a unit to such a customer, so nothing is paid twice and
//   the point, which may already hold the next customer, is not touched. While a slot's ring is
//   filling the worker waits for the unit and drops it on the next tick.
// - The worker has arrived only when its agent reached the wait point it was sent to. A walk the
//   agent cannot make (agent disabled, no navigation mesh under it, the wait point off every
//   walkable area or out of reach) is no arrival: the worker stays on its task, sends the agent
//   again every tick (a rebuilt mesh, a pier opened, may let it through) and logs one warning per
//   walk naming itself and the wait point.
// - Walking speed: the agent's speed is `walingSpeedMultiplier` × base × 0.5 whenever the
//   multiplier is not exactly 1 (so ×2 gives the authored speed). The base is the agent's
//   authored speed, taken once: a worker that receives a factor while still inactive (not hired
//   yet) keeps the base it read then, so its hire does not apply the factor a second time.
class PlayerControl : public engine::Behaviour {
    ENGINE_CLASS(PlayerControl);

public:
    engine::Ref<engine::NavAgent> navMeshAgent;
    PlayerStatus playerStatus = PlayerStatus::Idle;
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<CustomerControl> currentCustomer;
    engine::Ref<WaitPoint> currentWaitPoint;
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<Task> currentTask;
    engine::Ref<ProductionPoint> currentProductionPoint;
    engine::Ref<GetProductPoint> currentGetProductPoint;
    engine::Ref<engine::GameObject> stackingPoint;
    engine::Ref<engine::GameObject> currentHoldingObj;
    float rotationTime = 0.2f;
    float startWalkingSpeed = 0;
    float walingSpeedMultiplier = 1;

    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kCarrySeconds = 0.5f;
    static constexpr float kCarryHeight = 2.0f;

    void LookForTask();
    void OrderFound();
    void AskForOrder();
    // From the customer once its order is placed; ignored unless this worker is taking an order.
    void OrderAsked();
    void TryGetProduct();
    void GoGetProduct();
    void GetProductFail();
    void StartGetProduct();
    // From the slot once its ring is full, with the unit it made.
    void GetProductComplete(engine::Ref<engine::GameObject> product);
    void DelieverProduct();
    engine::Routine BezierMoveCorotine(float _duration, engine::Ref<engine::GameObject> moveObj,
                                       float targetY, glm::vec3 endPos);
    glm::quat GetTargetRotation(engine::Ref<WaitPoint> waitPoint) const;
    bool IsFinishWalk() const;
    void SetSpeed();
    void UpdateSpeedMultiplier(int amount);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    engine::Routine PlayerWorkingCoro();
    engine::Routine ArriveCoro();
    engine::Routine HandOverCoro();

    void Claim(const std::shared_ptr<Task>& task);
    void StartOnClaimedTask();
    // Steps 1-2 of TryGetProduct: true when a slot was found and the worker is heading there.
    bool TryClaimSlot();
    bool CustomerStillOwed() const;
    void AbandonTask();
    void ReleaseSlot();
    void Walk(engine::Ref<WaitPoint> waitPoint, const char* trigger);
    // Enables the agent and sends it to `currentWaitPoint`.
    void SendAgent();
    // The agent was disabled, or its request failed or ended short of the wait point.
    bool WalkFailed() const;
    void RetryWalk();
    void Trigger(const char* name);
    std::size_t BoardPositionOf(const std::shared_ptr<Task>& task) const;

    bool walkFailureLogged_ = false;  // for the current walk
};
