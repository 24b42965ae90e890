// Mood icons for the advert scenes' customers, by the shop's happy and unhappy rules.
#include "island/RandomEmoji.h"

#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"
#include "island/Mood.h"

namespace {
// Gives an object mood icons of its own: the good, bad and timed-cycle entry points pass this
// component to the rules in `mood`, while ShowIcon does the spawning for whichever caller supplies
// templates, parent and current icon. ShowIcon is static and touches no member, so it works only
// on its arguments.
constexpr float kIconSeconds = 5;
}  // namespace

ENGINE_REFLECT(RandomEmoji) {
    r.Field("emojiHappyChance", &RandomEmoji::emojiHappyChance)
        .Field("emojiBadChance", &RandomEmoji::emojiBadChance)
        .Field("badMin", &RandomEmoji::badMin)
        .Field("badMax", &RandomEmoji::badMax)
        .Field("currentEmoji", &RandomEmoji::currentEmoji)
        .Field("startWithBadEmo", &RandomEmoji::startWithBadEmo)
        .Field("customerManager", &RandomEmoji::customerManager)
        .Method("ShowGoodEmoji", &RandomEmoji::ShowGoodEmoji)
        .Method("ShowBadEmoji", &RandomEmoji::ShowBadEmoji);
}

void RandomEmoji::OnFirstFrame() {
    // Done before the cycle starts, so the cycle begins with its icon parent set. Without a
    // CustomerControl, `emojiTransform` keeps the value it had.
    if (const auto* customer = GetComponent<CustomerControl>())
        emojiTransform = customer->emojiTransform;
    if (startWithBadEmo) StartRoutine(BadEmojiCoro());
}

void RandomEmoji::ShowGoodEmoji() { mood::ShowGood(*this); }
void RandomEmoji::ShowBadEmoji() { mood::ShowBad(*this); }
engine::Routine RandomEmoji::BadEmojiCoro() {
    return mood::BadCycle(engine::Ref<RandomEmoji>(this));
}

void RandomEmoji::ShowIcon(engine::World& world,
                           const std::vector<engine::Ref<engine::GameObject>>& templates,
                           const engine::Ref<engine::GameObject>& parent,
                           engine::Ref<engine::GameObject>& current) {
    if (current) world.Destroy(*current);
    current = nullptr;
    if (templates.empty() || !parent) return;
    const auto& chosen = templates[world.random().Range(0, static_cast<int>(templates.size()))];
    // An unset entry in the array uses up the draw and shows nothing.
    if (!chosen) return;
    engine::GameObject& icon = world.Instantiate(*chosen, &parent->transform());
    icon.transform().SetLocalPosition({0, 0, 0});
    if (!icon.activeSelf()) icon.SetActive(true);
    // The delayed removal is tied to this icon itself, so it goes even though `current` no longer
    // refers to it.
    world.Destroy(icon, kIconSeconds);
}
