// One serving spot of the shop: where a customer waits and a worker stands to serve.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ClassInfo.h"

class CustomerControl;
class CustomerManager;
class OrderBubble;
class ProgressCircle;
class WaitPoint;

// One serving spot of the shop: where one customer waits and a worker stands, with the
// order-taking ring, the order bubble and the coin effects paid out per unit.
//
// Contract:
// - Free (`isUsed` false, no `currentCustomer`) or holding exactly one customer; the task board
//   fills it, and OrderCompleted frees it after the last unit is paid.
// - Every unit is paid once, at the current `productPrice` of the station that supplied it.
// - BubbleReduceAmount pays only while the current customer has counted a unit and still owes
//   one; OrderCompleted only once it owes nothing and has not left. Any other call (a late
//   delivery reaching a point that already holds the next customer) pays nothing, frees nothing,
//   and is logged once.
class CustomerPoint : public engine::Behaviour {
    ENGINE_CLASS(CustomerPoint);

public:
    engine::Ref<CustomerManager> customerManager;
    engine::Ref<WaitPoint> customerWaitPoint;
    engine::Ref<WaitPoint> playerWaitPoint;
    engine::Ref<ProgressCircle> progressCircle;
    engine::Ref<engine::ParticleEffect> coinEffectObj;
    engine::Ref<engine::GameObject> moneyEarnedEffectObj;
    engine::Ref<engine::GameObject> moneyEffectTransform;
    bool isUsed = false;
    bool isUnlocked = false;
    engine::Ref<CustomerControl> currentCustomer;
    engine::Ref<OrderBubble> orderBubble;
    bool withPier = false;
    std::vector<engine::Ref<engine::GameObject>> piers;
    float orderWaitingTime = 0;
    bool isFixedDirection = false;

    void ShowOrder();
    void BubbleReduceAmount();
    void OrderCompleted();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    // Pays `currentCustomer`'s unit at its supplying station's price; nothing without a station.
    void PayForOneUnit();
    void PlayCoinBurst();
    void PlaySound(bool money);
    void LogIgnored(const char* what);
    bool ignoredLogged_ = false;
};
