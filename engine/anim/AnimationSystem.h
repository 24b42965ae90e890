#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "engine/world/WorldService.h"

namespace engine {

class Animator;
class ClipPlayer;
class World;

// Advances every enabled animation controller and clip player once a frame, after the
// each-frame hooks (frame step 5), so a trigger set or a clip played in a hook is seen in the
// same frame and the pose is in place before late hooks and rendering. Components join in
// OnEnable and leave in OnDisable; destroyed ones are dropped on the next frame.
class AnimationSystem : public WorldService {
public:
    explicit AnimationSystem(World&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);

    void OnFrame(World& world) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
};

}  // namespace engine
