// Bounces a UI element that should draw the eye, in one of four modes.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

// Bounces a UI element that should draw the eye, in one of four modes picked by its flags, for as
// long as it is active. Bounces run on real time (they go on through a pause); the rests between
// them and the steady grow-and-shrink run on scaled time.
//
// Contract, on enable (after restoring `startScale`), the first flag set deciding:
// - `stableBiggerSmaller`: swings between `startScale` and (1.1, 1.1, 1.1) without end;
// - `keepBounding`: bounces between `startScale` and (0.9, 1.2, 0.9) without end, showing
//   `lightRay` meanwhile;
// - `intervalBouncing`: every `interval` real seconds starts a double bounce about (1, 1, 1), each
//   without waiting for the one before;
// - none: an entrance settling at (1, 1, 1), a 3 s rest, then a double bounce about `startScale`
//   every 3 s of rest.
// Every enable starts the mode afresh. Disabling stops every bounce, hides `lightRay` and sets the
// scale to (1, 1, 1); Stop() does the same and disables the behaviour.
class UIBoune : public engine::Behaviour {
    ENGINE_CLASS(UIBoune);

public:
    static constexpr float kRestSeconds = 3.0f;

    glm::vec3 startScale{1.0f};
    bool keepBounding = false;
    engine::Ref<engine::GameObject> lightRay;
    bool stableBiggerSmaller = false;
    bool intervalBouncing = false;
    int interval = 0;

    void Appear();
    void Stop();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine AppearEffect(engine::Ref<engine::GameObject> target, float rate);
    engine::Routine BouneEffect(engine::Ref<engine::GameObject> target, float rate);
    engine::Routine KeepBouneEffect(engine::Ref<engine::GameObject> target, float rate);
    engine::Routine IntervalBoucingEffect(engine::Ref<engine::GameObject> target);
    engine::Routine IntervalBouneEffect(engine::Ref<engine::GameObject> target, float rate);
    engine::Routine StableBiggerSmallerEffect(engine::Ref<engine::GameObject> target, float rate);

    // One phase of a bounce: its start and target are fixed, not taken from the scale the object
    // has.
    struct Leg {
        glm::vec3 from;
        glm::vec3 to;
    };
    // The bounce modes' shared motion: the legs in order, each advanced by the frame time (real,
    // or scaled with `scaledTime`) times `rate`, then `restSeconds` of game time if any; over and
    // over unless `once`.
    engine::Routine Bounces(engine::Ref<engine::GameObject> target, std::vector<Leg> legs,
                            float rate, bool scaledTime, double restSeconds, bool once);

    void Rest();
    engine::Ref<engine::GameObject> self() { return engine::Ref<engine::GameObject>(gameObject()); }
};
