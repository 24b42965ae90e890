#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/world/World.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return r == &item || !r; });
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveItem(animators_, animator); }
void AnimationSystem::Add(ClipPlayer& player) { AddOnce(players_, player); }
void AnimationSystem::Remove(ClipPlayer& player) { RemoveItem(players_, player); }

void AnimationSystem::OnFrame(World& world) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(players_, [](const Ref<ClipPlayer>& r) { return !r; });
    const Time& time = world.time();
    // Ticks call no game code, so the lists cannot change while they are walked.
    for (const Ref<Animator>& animator : animators_) animator->Tick(time);
    for (const Ref<ClipPlayer>& player : players_) player->Tick(time);
}

}  // namespace engine
