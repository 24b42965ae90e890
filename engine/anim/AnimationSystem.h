// Advances every animation controller and clip player once a frame, and poses models after them.
#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "engine/world/WorldService.h"

namespace engine {

class Animator;
class ClipPlayer;
class Model;
class World;

// Advances every enabled animation controller and clip player once a frame, after the
// each-frame hooks (frame step 5), so a trigger set or a clip played in a hook is seen in the
// same frame and the pose is in place before late hooks and rendering. Then every enabled model
// follows its driving Animator's current state, on scaled time times the Animator's speed times
// the state's speed; a model under a disabled Animator holds its pose, as the Animator holds its
// state, and a model with no Animator, or one in no state, fades to its rest pose. Components join
// in OnEnable and leave in OnDisable; destroyed ones are dropped on the next frame.
class AnimationSystem : public WorldService {
public:
    explicit AnimationSystem(World&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);
    void Add(Model& model);
    void Remove(Model& model);

    void OnFrame(World& world) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<Ref<Model>> models_;
};

}  // namespace engine
