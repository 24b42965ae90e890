// A fish or a school that swims by cross-fading among numbered clips.
#pragma once

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

// A fish or a school that swims by cross-fading among numbered clips: every 10 to 19 whole
// seconds of game time (the first at once) it cross-fades `_animation` to aniName + k, k drawn
// from [1, maxNum). With maxNum of 1 or less there is no clip to play and it only waits.
//
// Contract: swimming starts on the first frame when isActive, and on SetFarmActive /
// CreativeStartSwimming; every start stops the swim routine already running, so at most one
// runs. SetFarmActive records the wish always, and acts only on an object active in the
// hierarchy and only outside start-up (then the first frame decides).
class FishAnimationControl : public engine::Behaviour {
    ENGINE_CLASS(FishAnimationControl);

public:
    static constexpr int kMinSwimSeconds = 10;
    static constexpr int kMaxSwimSeconds = 20;  // excluded

    engine::Ref<engine::ClipPlayer> _animation;
    std::string aniName;
    int maxNum = 0;
    bool isActive = true;
    engine::RoutineHandle moveCoro;  // run time

    void SetFarmActive(bool _isActive, bool isStartUp);
    void CreativeStartSwimming();

private:
    void OnFirstFrame() override;
    void StartSwimming();
    engine::Routine FishContol();
    void SetAnimationEnabled(bool enabled);
};
