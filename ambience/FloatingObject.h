// A reward that now and then drifts across the sea and pays coins when tapped.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

class MoneyManager;

// A reward that now and then drifts once across the sea and pays coins when tapped.
//
// Contract:
// - The first appearance comes a whole number of seconds from [minAppearTime, maxAppearTime)
//   after the first frame (scaled time). An appearance enables the tap collider, shows one
//   variant of floatingObjs picked at random (only that one is switched on and off), and moves
//   this object in a straight line 20 units along world x from a start point: from one of
//   startPosRights towards −x, or one of startPosLefts towards +x, over 30 to 49 whole seconds.
//   The last step of the crossing lands exactly on its end point.
// - A world tap on tapDetectCollider while crossing (pressed this frame, no UI under the pointer,
//   nearest hit) pays coinsReward once, with an amount label, a coin burst, a smoke puff and the
//   money sound, hides the variant, disables the collider and schedules the next appearance.
//   The object stays where the tap caught it.
// - A crossing that ends untapped schedules nothing: the reward stays hidden for the rest of the
//   scene.
// - Missing effect references are skipped; an empty variant or start-point list abandons the
//   appearance.
class FloatingObject : public engine::Behaviour {
    ENGINE_CLASS(FloatingObject);

public:
    static constexpr float kTravel = 20;
    static constexpr int kMinCrossSeconds = 30;
    static constexpr int kMaxCrossSeconds = 50;  // excluded
    static constexpr float kLabelSeconds = 2;
    static constexpr float kCoinBurstSeconds = 3;
    static constexpr float kSmokeSeconds = 5;

    engine::Ref<engine::BoxCollider> tapDetectCollider;
    bool isAppeared = false;  // run time: crossing, taps count
    bool isTapped = false;    // run time: paid since the last appearance
    int coinsReward = 1;
    int minAppearTime = 30;
    int maxAppearTime = 120;
    engine::Ref<MoneyManager> moneyManager;
    std::vector<engine::Ref<engine::GameObject>> floatingObjs;
    engine::Ref<engine::GameObject> currentDisplayObj;  // run time
    engine::Ref<engine::ParticleEffect> coinEffectObj;
    engine::Ref<engine::GameObject> moneyEarnedEffectObj;
    engine::Ref<engine::ParticleEffect> smokeEffect;
    std::vector<engine::Ref<engine::GameObject>> startPosLefts;
    std::vector<engine::Ref<engine::GameObject>> startPosRights;

private:
    void OnFirstFrame() override;
    void EachFrame() override;

    void ScheduleAppear();
    void SetAppear();
    void SetDisplayFloatingObj();
    engine::Routine MovingCoro();
    void ObjectTapped();
    void ShowRewardEffects();
    void PlayEffectClone(const engine::ParticleEffect& effect, glm::vec3 at, float lifetime);
    void SetColliderEnabled(bool enabled);
};
