// Advances every animation controller and clip player once a frame, and poses models after them.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/render/Model.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// Compares each stored Ref with the item's address, so a component that joins twice keeps one
// entry and still gets one tick a frame.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

// Matches by address and drops refs whose object is already gone in the same pass. Removing an
// item that was never added changes nothing else.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return r == &item || !r; });
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveItem(animators_, animator); }
void AnimationSystem::Add(ClipPlayer& player) { AddOnce(players_, player); }
void AnimationSystem::Remove(ClipPlayer& player) { RemoveItem(players_, player); }
void AnimationSystem::Add(Model& model) { AddOnce(models_, model); }
void AnimationSystem::Remove(Model& model) { RemoveItem(models_, model); }

// Dead refs go first because the loops below dereference every entry unchecked. Models come last
// so that they read the state an Animator entered in this same frame.
void AnimationSystem::OnFrame(World& world) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(players_, [](const Ref<ClipPlayer>& r) { return !r; });
    std::erase_if(models_, [](const Ref<Model>& r) { return !r; });
    const Time& time = world.time();
    // Ticks call no game code, so the lists cannot change while they are walked.
    for (const Ref<Animator>& animator : animators_) animator->Tick(time);
    for (const Ref<ClipPlayer>& player : players_) player->Tick(time);
    for (const Ref<Model>& model : models_) {
        const Animator* animator = model->gameObject().GetComponentInParent<Animator>();
        const AnimatorState* state = animator ? animator->CurrentState() : nullptr;
        if (!state) {
            // With no state there is no speed to apply, so the model gets the plain scaled frame
            // time and an empty clip name.
            model->Advance({}, time.deltaTime());
            continue;
        }
        // Both speeds multiply: 2 on the Animator and 0.5 on the state give 1. A disabled Animator
        // keeps its current state, so the clip name is still passed on, with zero time.
        const float speed = animator->isActiveAndEnabled() ? animator->speed * state->speed : 0.0f;
        model->Advance(state->clip, time.deltaTime() * speed);
    }
}

}  // namespace engine
