// Mood icons for the advert scenes' customers, by the shop's happy and unhappy rules.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ClassInfo.h"

class CustomerManager;

// Mood icons for a customer that does not live a shop customer's life (the advert demo scenes):
// the same happy/unhappy rules as CustomerControl (island/Mood.h), with its own tuning. On its
// first frame it takes the icon parent from the CustomerControl on its object and, with
// `startWithBadEmo`, starts the waiting cycle. Icons come from `customerManager`'s template arrays
// and vanish after 5 s.
class RandomEmoji : public engine::Behaviour {
    ENGINE_CLASS(RandomEmoji);

public:
    engine::Ref<engine::GameObject> emojiTransform;
    float emojiHappyChance = 0.4f;
    float emojiBadChance = 0.4f;
    float badMin = 1;
    float badMax = 10;
    bool shouldShowBadEmoji = true;
    engine::Ref<engine::GameObject> currentEmoji;
    bool startWithBadEmo = false;
    engine::Ref<CustomerManager> customerManager;

    void ShowGoodEmoji();
    void ShowBadEmoji();
    engine::Routine BadEmojiCoro();

    // Shows one icon drawn from `templates` under `parent` for 5 s. An icon held in `current` is
    // destroyed first; `current` is left empty, so icons shown close together overlap. Nothing is
    // shown (and nothing drawn) when there are no templates or no parent.
    static void ShowIcon(engine::World& world,
                         const std::vector<engine::Ref<engine::GameObject>>& templates,
                         const engine::Ref<engine::GameObject>& parent,
                         engine::Ref<engine::GameObject>& current);

private:
    void OnFirstFrame() override;
};
