// The mood rules shared by everything that shows happy or unhappy icons over a customer.
#pragma once

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/world/World.h"
#include "island/CustomerManager.h"
#include "island/RandomEmoji.h"

// The mood rules, written once for the two classes that show mood icons over a customer
// (CustomerControl in the shop, RandomEmoji in the advert scenes). Each keeps its own tuning as
// authored fields with the same names: emojiHappyChance, emojiBadChance, badMin, badMax,
// shouldShowBadEmoji, emojiTransform, currentEmoji, customerManager.
namespace mood {

inline const std::vector<engine::Ref<engine::GameObject>> kNoIcons;

// Served: no more unhappy icons; a happy one with the owner's chance.
template <class Owner>
void ShowGood(Owner& owner) {
    owner.shouldShowBadEmoji = false;
    if (owner.world().random().Value() > owner.emojiHappyChance) return;
    RandomEmoji::ShowIcon(owner.world(),
                          owner.customerManager ? owner.customerManager->goodEmojis : kNoIcons,
                          owner.emojiTransform, owner.currentEmoji);
}

template <class Owner>
void ShowBad(Owner& owner) {
    RandomEmoji::ShowIcon(owner.world(),
                          owner.customerManager ? owner.customerManager->badEmojis : kNoIcons,
                          owner.emojiTransform, owner.currentEmoji);
}

// Waiting: after a random while in [badMin, badMax], an unhappy icon with the owner's chance,
// again and again until the owner is served.
template <class Owner>
engine::Routine BadCycle(engine::Ref<Owner> owner) {
    co_await engine::Seconds{owner->world().random().Range(owner->badMin, owner->badMax)};
    for (;;) {
        if (owner->world().random().Value() <= owner->emojiBadChance) owner->ShowBadEmoji();
        const float wait = owner->world().random().Range(owner->badMin, owner->badMax);
        if (!owner->shouldShowBadEmoji) co_return;
        co_await engine::Seconds{wait};
    }
}

}  // namespace mood
