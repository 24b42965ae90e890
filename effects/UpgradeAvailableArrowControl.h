// The arrow over an affordable purchase: it pops in from nothing, then idles.
#pragma once

#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/ClassInfo.h"

// The arrow over a purchase that has become affordable: it pops in from nothing, then idles.
//
// Contract: every enable sets the scale to (0, 0, 0) and grows it linearly to (1, 1, 1) over
// kDuration seconds of scaled time, one step per frame; once grown it plays the default clip of
// `idleAni`. Disabling stops the growth and `idleAni` and leaves the scale as it is.
class UpgradeAvailableArrowControl : public engine::Behaviour {
    ENGINE_CLASS(UpgradeAvailableArrowControl);

public:
    static constexpr float kDuration = 0.1f;

    engine::Ref<engine::ClipPlayer> idleAni;

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine AppearCoro();
};
