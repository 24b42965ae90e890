#include "island/RandomEmoji.h"

#include "engine/world/World.h"
#include "island/CustomerControl.h"
#include "island/CustomerManager.h"

namespace {
constexpr float kIconSeconds = 5;
const std::vector<engine::Ref<engine::GameObject>> kNoIcons;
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
    if (const auto* customer = GetComponent<CustomerControl>()) emojiTransform = customer->emojiTransform;
    if (startWithBadEmo) StartRoutine(BadEmojiCoro());
}

void RandomEmoji::ShowGoodEmoji() {
    shouldShowBadEmoji = false;
    if (world().random().Value() > emojiHappyChance) return;
    ShowIcon(world(), customerManager ? customerManager->goodEmojis : kNoIcons, emojiTransform, currentEmoji);
}

void RandomEmoji::ShowBadEmoji() {
    ShowIcon(world(), customerManager ? customerManager->badEmojis : kNoIcons, emojiTransform, currentEmoji);
}

engine::Routine RandomEmoji::BadEmojiCoro() {
    co_await engine::Seconds{world().random().Range(badMin, badMax)};
    for (;;) {
        if (world().random().Value() <= emojiBadChance) ShowBadEmoji();
        const float wait = world().random().Range(badMin, badMax);
        if (!shouldShowBadEmoji) co_return;
        co_await engine::Seconds{wait};
    }
}

void RandomEmoji::ShowIcon(engine::World& world, const std::vector<engine::Ref<engine::GameObject>>& templates,
                           const engine::Ref<engine::GameObject>& parent, engine::Ref<engine::GameObject>& current) {
    if (current) world.Destroy(*current);
    current = nullptr;
    if (templates.empty() || !parent) return;
    const auto& chosen = templates[world.random().Range(0, static_cast<int>(templates.size()))];
    if (!chosen) return;
    engine::GameObject& icon = world.Instantiate(*chosen, &parent->transform());
    icon.transform().SetLocalPosition({0, 0, 0});
    if (!icon.activeSelf()) icon.SetActive(true);
    world.Destroy(icon, kIconSeconds);
}
