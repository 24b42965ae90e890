// A reward that now and then drifts across the sea and pays coins when tapped.
#include "ambience/FloatingObject.h"

#include <cstdint>

#include <glm/vec3.hpp>

#include "controls/SoundManager.h"
#include "economy/MoneyEarnedEffect.h"
#include "economy/MoneyManager.h"
#include "effects/TweenPhase.h"
#include "engine/physics/TapTest.h"
#include "engine/world/World.h"

// A timer calls SetAppear, which enables the collider, shows a variant and starts the crossing
// routine. The appearance then ends in one of two ways: the routine reaches its end point and
// hides the variant, or EachFrame sees a tap and ObjectTapped stops the routine, pays, plays the
// effects and sets the timer again. isAppeared decides whether taps are looked for, and isTapped
// keeps one appearance from paying twice.
ENGINE_REFLECT(FloatingObject) {
    r.Field("tapDetectCollider", &FloatingObject::tapDetectCollider)
        .Field("coinsReward", &FloatingObject::coinsReward)
        .Field("minAppearTime", &FloatingObject::minAppearTime)
        .Field("maxAppearTime", &FloatingObject::maxAppearTime)
        .Field("moneyManager", &FloatingObject::moneyManager)
        .Field("floatingObjs", &FloatingObject::floatingObjs)
        .Field("coinEffectObj", &FloatingObject::coinEffectObj)
        .Field("moneyEarnedEffectObj", &FloatingObject::moneyEarnedEffectObj)
        .Field("smokeEffect", &FloatingObject::smokeEffect)
        .Field("startPosLefts", &FloatingObject::startPosLefts)
        .Field("startPosRights", &FloatingObject::startPosRights)
        .Method("SetAppear", &FloatingObject::SetAppear);
}

namespace {
const glm::vec3 kSmokeOffset{0, 1, 0};
}  // namespace

void FloatingObject::OnFirstFrame() { ScheduleAppear(); }

void FloatingObject::ScheduleAppear() {
    // The call goes by name, so the string has to match the Method entry in the reflection block
    // above. The default times give 30 to 119 seconds.
    Invoke("SetAppear", static_cast<float>(world().random().Range(minAppearTime, maxAppearTime)));
}

void FloatingObject::SetAppear() {
    SetColliderEnabled(true);
    isAppeared = true;
    isTapped = false;
    SetDisplayFloatingObj();
    StartRoutine(MovingCoro());
}

void FloatingObject::SetDisplayFloatingObj() {
    if (engine::GameObject* shown = currentDisplayObj.get()) shown->SetActive(false);
    // Cleared before the empty-list return, so that later code cannot hide or show a variant left
    // from an earlier appearance.
    currentDisplayObj = nullptr;
    if (floatingObjs.empty()) return;
    currentDisplayObj = floatingObjs[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(floatingObjs.size())))];
    if (engine::GameObject* shown = currentDisplayObj.get()) shown->SetActive(true);
}

engine::Routine FloatingObject::MovingCoro() {
    const bool fromRight = world().random().Value() > 0.5f;
    // Over the fixed 20 units this gives a speed between about 0.67 units a second (30 s) and 0.41
    // (49 s).
    const auto duration =
        static_cast<float>(world().random().Range(kMinCrossSeconds, kMaxCrossSeconds));
    const auto& starts = fromRight ? startPosRights : startPosLefts;
    if (starts.empty()) co_return;
    const engine::GameObject* start =
        starts[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(starts.size())))]
            .get();
    if (!start) co_return;
    const glm::vec3 startPos = start->transform().position();
    // A start at x = 12 on the right ends at x = -8; height and depth do not change.
    const glm::vec3 endPos = startPos + glm::vec3(fromRight ? -kTravel : kTravel, 0, 0);

    auto crossing = TweenPhase<glm::vec3>::OverDuration(startPos, endPos, duration);
    // The step comes before the test, so the pass that finishes the tween still writes its
    // position.
    do {
        transform().SetPosition(crossing.Step(world().time().deltaTime()));
        co_await engine::EndOfFrame{};
    } while (crossing.running());

    // Only an untapped crossing gets here, because a tap stops the routine while it waits in the
    // loop.
    isAppeared = false;
    if (engine::GameObject* shown = currentDisplayObj.get()) shown->SetActive(false);
    SetColliderEnabled(false);
}

void FloatingObject::EachFrame() {
    if (!isAppeared || !tapDetectCollider) return;
    if (engine::Tapped(world(), *tapDetectCollider)) ObjectTapped();
}

void FloatingObject::ObjectTapped() {
    // Both flags change before the payout, so a repeated call returns here until SetAppear clears
    // isTapped.
    if (isTapped) return;
    isAppeared = false;
    isTapped = true;
    // Keeps the crossing from moving the object on after the tap and from running its own closing
    // lines.
    StopAllRoutines();
    // Without a wallet no coins are paid, but the effects, the hiding and the next appearance
    // still follow.
    if (MoneyManager* wallet = moneyManager.get())
        wallet->AddCoin(static_cast<std::int64_t>(coinsReward));
    ShowRewardEffects();
    if (engine::GameObject* shown = currentDisplayObj.get()) shown->SetActive(false);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySingle(sound->audio_money);
    SetColliderEnabled(false);
    ScheduleAppear();
}

void FloatingObject::ShowRewardEffects() {
    engine::Transform* parent = transform().parent();
    if (const engine::GameObject* labelTemplate = moneyEarnedEffectObj.get()) {
        engine::GameObject& label = world().Instantiate(*labelTemplate, parent);
        label.transform().SetPosition(transform().position());
        // A copy that comes out inactive is switched on before its amount is set.
        if (!label.activeSelf()) label.SetActive(true);
        if (auto* effect = label.GetComponent<MoneyEarnedEffect>()) effect->SetEffect(coinsReward);
        world().Destroy(label, kLabelSeconds);
    }
    // The coin burst plays where its own template stands, while the smoke plays one unit above
    // this object.
    if (const engine::ParticleEffect* burst = coinEffectObj.get())
        burst->PlayCopy(burst->transform().position(), kCoinBurstSeconds, transform().parent());
    if (const engine::ParticleEffect* smoke = smokeEffect.get())
        smoke->PlayCopy(transform().position() + kSmokeOffset, kSmokeSeconds, transform().parent());
}

void FloatingObject::SetColliderEnabled(bool enabled) {
    if (engine::BoxCollider* collider = tapDetectCollider.get()) collider->SetEnabled(enabled);
}
