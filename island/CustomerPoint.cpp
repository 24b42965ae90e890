// One serving spot of the shop: where a customer waits and a worker stands to serve.
#include "island/CustomerPoint.h"

#include "controls/SoundManager.h"
#include "economy/MoneyEarnedEffect.h"
#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/OrderBubble.h"
#include "island/WaitPoint.h"
#include "production/ProductionPoint.h"
#include "production/ProgressCircle.h"

namespace {
// Runs the point's side of an order. ShowOrder opens the bubble and has the customer put its order
// on the task board; each delivered unit then comes back through BubbleReduceAmount, or through
// OrderCompleted for the last one. Both check the customer's counters before paying through
// PayForOneUnit, which reads the price by way of `currentCustomer`, so that reference must stay
// set until the money is out.
constexpr float kMoneyLabelSeconds = 2;
constexpr float kCoinBurstSeconds = 3;
}  // namespace

ENGINE_REFLECT(CustomerPoint) {
    r.Field("customerManager", &CustomerPoint::customerManager)
        .Field("customerWaitPoint", &CustomerPoint::customerWaitPoint)
        .Field("playerWaitPoint", &CustomerPoint::playerWaitPoint)
        .Field("progressCircle", &CustomerPoint::progressCircle)
        .Field("coinEffectObj", &CustomerPoint::coinEffectObj)
        .Field("moneyEarnedEffectObj", &CustomerPoint::moneyEarnedEffectObj)
        .Field("moneyEffectTransform", &CustomerPoint::moneyEffectTransform)
        .Field("isUnlocked", &CustomerPoint::isUnlocked)
        .Field("orderBubble", &CustomerPoint::orderBubble)
        .Field("withPier", &CustomerPoint::withPier)
        .Field("piers", &CustomerPoint::piers)
        .Field("orderWaitingTime", &CustomerPoint::orderWaitingTime)
        .Field("isFixedDirection", &CustomerPoint::isFixedDirection)
        .Method("ShowOrder", &CustomerPoint::ShowOrder);
}

// Hands the ring its owner and this point's authored waiting time, so `orderWaitingTime` replaces
// any filling duration authored on the ring itself. A point without a ring skips this.
void CustomerPoint::OnCreate() {
    if (!progressCircle) return;
    progressCircle->customerPoint = this;
    progressCircle->fillingDuration = orderWaitingTime;
    progressCircle->progressCircleSection = ProgressCircleSection::CustomerPoint;
}

void CustomerPoint::OnFirstFrame() {
    if (!withPier) return;
    for (const auto& pier : piers)
        if (pier && !pier->activeInHierarchy()) pier->SetActive(true);
}

void CustomerPoint::ShowOrder() {
    if (!currentCustomer) {
        LogIgnored("an order was shown with no customer at the point");
        return;
    }
    if (orderBubble) orderBubble->ShowBubble(currentCustomer);
    currentCustomer->AddOrderToTask();
    PlaySound(false);
}

void CustomerPoint::BubbleReduceAmount() {
    const CustomerControl* customer = currentCustomer.get();
    // `remainingAmount` must already be lowered for the unit being paid. For an order of 3, a call
    // at 3 is refused, calls at 2 and 1 pay, and the final unit is left to OrderCompleted.
    if (!customer || !customer->isOwedUnit() ||
        customer->remainingAmount >= customer->productAmount) {
        LogIgnored("a unit was paid for a customer that has received none or owes none");
        return;
    }
    PayForOneUnit();
    if (orderBubble) orderBubble->ReduceAmount();
    PlayCoinBurst();
    PlaySound(true);
}

void CustomerPoint::OrderCompleted() {
    const CustomerControl* customer = currentCustomer.get();
    if (!customer || customer->customerStatus == CustomerStatus::Leaving ||
        customer->remainingAmount > 0) {
        LogIgnored(
            "an order was completed for a customer that is gone, leaving or still owed units");
        return;
    }
    // Paying comes before `currentCustomer` is cleared: PayForOneUnit finds the station through it
    // and would return without paying once it is null.
    PayForOneUnit();
    isUsed = false;
    currentCustomer = nullptr;
    if (orderBubble) orderBubble->HideBubble();
    PlayCoinBurst();
    PlaySound(true);
}

// The wallet and the floating label are independent: a missing manager skips only the money, a
// missing label prefab only the label. The price is read once, so both show the same amount.
void CustomerPoint::PayForOneUnit() {
    const ProductionPoint* station = currentCustomer ? currentCustomer->currentPP.get() : nullptr;
    if (!station) return;
    const int amount = station->productPrice;
    if (customerManager) customerManager->AddMoney(amount);
    if (moneyEarnedEffectObj) {
        engine::GameObject& label = world().Instantiate(
            *moneyEarnedEffectObj,
            moneyEffectTransform ? &moneyEffectTransform->transform() : nullptr);
        label.transform().SetLocalPosition({0, 0, 0});
        // A copy of an inactive template starts inactive too, so it is switched on before its
        // effect is set.
        if (!label.activeSelf()) label.SetActive(true);
        if (auto* effect = label.GetComponent<MoneyEarnedEffect>()) effect->SetEffect(amount);
        world().Destroy(label, kMoneyLabelSeconds);
    }
}

void CustomerPoint::PlayCoinBurst() {
    if (!coinEffectObj) return;
    // The copy is given the point's parent, not the point, as its parent.
    coinEffectObj->PlayCopy(coinEffectObj->transform().position(), kCoinBurstSeconds,
                            transform().parent());
}

void CustomerPoint::PlaySound(bool money) {
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) return;
    sound->PlaySingle(money ? sound->audio_money : sound->audio_bubble);
}

// One flag serves all callers, so after the first ignored call of any kind this point logs no
// more.
void CustomerPoint::LogIgnored(const char* what) {
    if (ignoredLogged_) return;
    ignoredLogged_ = true;
    world().log().Info("CustomerPoint on " + gameObject().path() + ": " + what + "; ignored");
}
