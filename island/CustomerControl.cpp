// One customer: walking in, waiting, ordering, taking the units, paying and walking off.
#include "island/CustomerControl.h"

#include <vector>

#include <glm/geometric.hpp>

#include "core/EaseAndTurn.h"
#include "core/Motion.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "island/CustomerPoint.h"
#include "island/Mood.h"
#include "island/PlayerControl.h"
#include "island/RandomEmoji.h"
#include "island/WaitPoint.h"
#include "production/ProductionPoint.h"
#include "production/ProgressCircle.h"

namespace {
// Drives one customer as a small state machine, with customerStatus deciding what EachFrame looks
// for. SetData places the customer off to one side and sends its agent to the wait position; on
// arrival EachFrame calls Waiting, which posts the customer to the manager. Progress then comes
// from outside calls: the order is taken and split into tasks, and each finished receive motion
// goes through ProductReceived. The last owed unit triggers OrderCompleted, which tells the point
// and the manager and sends the customer away until EachFrame destroys it.
constexpr float kParkingSeconds = 1;
constexpr float kDepthSpread = 10;
}  // namespace

ENGINE_REFLECT(CustomerControl) {
    r.Field("navMeshAgent", &CustomerControl::navMeshAgent)
        .Field("stackingPoint", &CustomerControl::stackingPoint)
        .Field("stackingY", &CustomerControl::stackingY)
        .Field("animator", &CustomerControl::animator)
        .Field("emojiTransform", &CustomerControl::emojiTransform)
        .Field("emojiHappyChance", &CustomerControl::emojiHappyChance)
        .Field("emojiBadChance", &CustomerControl::emojiBadChance)
        .Field("badMin", &CustomerControl::badMin)
        .Field("badMax", &CustomerControl::badMax)
        .Field("currentEmoji", &CustomerControl::currentEmoji)
        .Method("ShowGoodEmoji", &CustomerControl::ShowGoodEmoji)
        .Method("ShowBadEmoji", &CustomerControl::ShowBadEmoji);
}

// Both the manager and the point must be live references here. With a fixed direction, a wait
// position at x = 4 and an appearDistance of 12, the customer starts at x = 16.
void CustomerControl::SetData(engine::Ref<CustomerManager> _customerManager, float _movingSpeed,
                              engine::Ref<CustomerPoint> _customerPoint, ProductType _productType,
                              int _productAmount) {
    customerManager = _customerManager;
    customerPoint = _customerPoint;
    productType = _productType;
    productAmount = _productAmount;
    remainingAmount = _productAmount;

    const float distance = customerManager->appearDistance;
    const glm::vec3 w = WaitPosition();
    const float side = ChooseSide(customerPoint->isFixedDirection, w.x);
    const float depth = DrawDepthOffset(w.z);
    transform().SetPosition({w.x + side * distance, w.y, w.z + depth});

    if (!navMeshAgent) return;
    navMeshAgent->SetEnabled(true);
    navMeshAgent->speed = _movingSpeed;
    navMeshAgent->SetDestination(w);
}

void CustomerControl::SetCreativeData(engine::Ref<CustomerManager> _customerManager,
                                      float _movingSpeed, ProductType _productType,
                                      int _productAmount) {
    customerManager = _customerManager;
    productType = _productType;
    productAmount = _productAmount;
    remainingAmount = _productAmount;
    if (navMeshAgent) navMeshAgent->speed = _movingSpeed;
}

void CustomerControl::EachFrame() {
    if (customerStatus == CustomerStatus::Enter && IsFinishWalk()) Waiting();
    else if (customerStatus == CustomerStatus::Leaving && IsFinishWalk() &&
             !gameObject().destroyPending())
        world().Destroy(gameObject());
}

// Without an agent the walk counts as finished, so such a customer starts waiting at its first
// frame update and is destroyed once it is Leaving. With one, a pending path rules out arrival,
// because the remaining distance may not describe the new route yet.
bool CustomerControl::IsFinishWalk() const {
    const engine::NavAgent* agent = navMeshAgent.get();
    if (!agent) return true;
    const glm::vec3 v = agent->velocity();
    return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance &&
           (!agent->hasPath() || glm::dot(v, v) == 0.0f);
}

void CustomerControl::Waiting() {
    StartRoutine(BadEmojiCoro());
    if (navMeshAgent) navMeshAgent->updateRotation = false;
    const glm::quat facing =
        WaitPoint::FacingOf(customerPoint ? customerPoint->customerWaitPoint.get() : nullptr);
    // The handle is kept so that OrderCompleted can stop this motion; otherwise a quickly served
    // customer would be pulled back to the wait position while walking off.
    parking_ = StartRoutine(motion::EaseAndTurn(this, WaitPosition(), facing, kParkingSeconds));
    customerStatus = CustomerStatus::Waiting;
    if (customerManager) customerManager->AddToTakeOrder(this);
    if (animator) animator->SetTrigger("Idle");
}

void CustomerControl::OrderTaked() { customerStatus = CustomerStatus::OrderTaken; }

void CustomerControl::AskingOrder() {
    if (customerPoint && customerPoint->progressCircle)
        customerPoint->progressCircle->StartCounting();
}

void CustomerControl::AddOrderToTask() {
    for (int i = 0; i < productAmount && customerManager; ++i) customerManager->AddOrder(this);
    if (currentPlayer) currentPlayer->OrderAsked();
}

// If the object is missing or vanishes in flight, the routine ends without raising the stack or
// calling ProductReceived, so the unit stays owed. A duration of zero skips the loop, and the unit
// lands and is counted at once.
engine::Routine CustomerControl::ReceiveProductMoveCorotine(
    float _duration, engine::Ref<engine::GameObject> moveObj, float targetY,
    engine::Ref<ProductionPoint> productionPoint) {
    currentPP = productionPoint;
    if (!moveObj) co_return;
    engine::Transform& stack = stackingPoint ? stackingPoint->transform() : transform();
    moveObj->transform().SetParent(&stack, true);
    const glm::vec3 start = moveObj->transform().position();
    // The landing point is computed once: with 2 units stacked and a stackingY of 0.5, the motion
    // ends 1.0 above the stacking point.
    const glm::vec3 end = stack.position() + glm::vec3(0, currentStackAmount * stackingY, 0);
    const glm::vec3 control = motion::BezierControl(start, end, targetY);
    for (float e = 0; e < _duration; e += world().time().deltaTime()) {
        moveObj->transform().SetPosition(
            motion::QuadraticBezier(start, control, end, motion::SmoothProgress(e, _duration)));
        co_await engine::NextFrame{};
        if (!moveObj) co_return;
    }
    moveObj->transform().SetPosition(end);
    currentStackAmount += 1;
    ProductReceived();
}

bool CustomerControl::isOwedUnit() const {
    return customerStatus != CustomerStatus::Leaving && remainingAmount > 0;
}

void CustomerControl::ProductReceived() {
    if (!isOwedUnit()) {
        LogLateUnit("received a unit it is not owed");
        return;
    }
    // Equal amounts mean this is the first unit, so the carry pose is triggered once per order.
    // Resetting Idle drops a trigger still pending from Waiting, which could compete with it.
    if (remainingAmount == productAmount && animator) {
        animator->ResetTrigger("Idle");
        animator->SetTrigger("CarryIdle");
    }
    remainingAmount -= 1;
    if (remainingAmount <= 0) OrderCompleted();
    else if (customerPoint) customerPoint->BubbleReduceAmount();
}

void CustomerControl::OrderCompleted() {
    if (customerStatus == CustomerStatus::Leaving) {
        LogLateUnit("was asked to complete its order again");
        return;
    }
    ShowGoodEmoji();
    // Direction and wait position are read before the point and the manager are told, because the
    // manager's call may already give the point to the next customer.
    const bool fixedDirection = customerPoint && customerPoint->isFixedDirection;
    const glm::vec3 w = WaitPosition();
    if (customerPoint) customerPoint->OrderCompleted();
    if (customerManager) customerManager->OrderCompleted(this);
    customerStatus = CustomerStatus::Leaving;
    StopRoutine(parking_);

    const float distance = customerManager ? customerManager->appearDistance : 0;
    const float side = ChooseSide(fixedDirection, w.x);
    const glm::vec3 p = transform().position();
    const float depth = DrawDepthOffset(p.z);
    if (!navMeshAgent) return;
    navMeshAgent->updateRotation = true;
    // The exit lies twice the appear distance away: from x = 4 with side +1 and a distance of 12,
    // the customer walks to x = 28.
    navMeshAgent->SetDestination({p.x + side * 2 * distance, p.y, p.z + depth});
}

float CustomerControl::ChooseSide(bool fixedDirection, float waitPointX) {
    const bool positive = fixedDirection ? waitPointX > 0 : world().random().Value() > 0.5f;
    return positive ? 1.0f : -1.0f;
}

// The offset leads away from z = 0: a z of 3 ends between 3 and 13, a z of -3 between -13 and -3.
float CustomerControl::DrawDepthOffset(float z) {
    return world().random().Range(0.0f, z > 0 ? kDepthSpread : -kDepthSpread);
}

glm::vec3 CustomerControl::WaitPosition() const {
    if (customerPoint && customerPoint->customerWaitPoint)
        return customerPoint->customerWaitPoint->transform().position();
    return customerPoint ? customerPoint->transform().position() : transform().position();
}

void CustomerControl::ShowGoodEmoji() { mood::ShowGood(*this); }
void CustomerControl::ShowBadEmoji() { mood::ShowBad(*this); }
engine::Routine CustomerControl::BadEmojiCoro() {
    return mood::BadCycle(engine::Ref<CustomerControl>(this));
}

// Both callers share one flag, so after the first message of either kind this customer logs no
// other.
void CustomerControl::LogLateUnit(const char* what) {
    if (lateUnitLogged_) return;
    lateUnitLogged_ = true;
    world().log().Info("CustomerControl on " + gameObject().path() + ": " + what + "; ignored");
}
