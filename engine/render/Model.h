// A glTF model drawn at its object: a file from the models folder, or one node of it, tinted.
#pragma once

#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Colour.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/ClassInfo.h"

namespace engine {

// A glTF model drawn at its object while enabled: the file `model` names in <assets>/models/
// ("StationCoconut" for models/StationCoconut.glb), or only the node `node` of it and that node's
// children (empty: the whole file), with every colour multiplied by `tint`. `castShadows` puts it
// in the sun's shadow map.
//
// Animation: the nearest Animator on this object or up its parents chooses the clip. Its current
// state's clip names one of the file's animations; the model plays it looped, at the Animator's
// speed times the state's speed, on scaled time, and a change of state cross-fades from the old
// pose to the new one over `crossFade` seconds. A state whose clip the file does not hold, or no
// Animator, shows the model's rest pose. The run-time animation fields below are advanced by the
// animation system once a frame, after the Animators, so they are the same headless and drawn.
class Model : public Behaviour {
    ENGINE_CLASS(Model);

public:
    ModelRef model;
    std::string node;
    Colour tint;
    bool castShadows = true;
    float crossFade = 0.15f;

    // Run time: the clip playing and its time in seconds, the clip faded from and the fade's
    // progress in [0, 1] (1: the fade is over and only `clip` shows).
    const std::string& clip() const { return clip_; }
    float clipTime() const { return clipTime_; }
    const std::string& previousClip() const { return previousClip_; }
    float previousClipTime() const { return previousClipTime_; }
    float fade() const { return fade_; }

    // Called by the animation system: follows `stateClip` and advances by `deltaSeconds` (scaled
    // time times the Animator's speeds; 0 freezes the pose).
    void Advance(const std::string& stateClip, float deltaSeconds);

private:
    void OnEnable() override;
    void OnDisable() override;

    std::string clip_;
    float clipTime_ = 0;
    std::string previousClip_;
    float previousClipTime_ = 0;
    float fade_ = 1;
};

}  // namespace engine
