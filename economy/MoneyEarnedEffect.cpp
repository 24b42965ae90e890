// The floating amount label shown over the island where money is earned.
#include "economy/MoneyEarnedEffect.h"

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "state/DataManager.h"

// Fills a floating label with a formatted amount and, through Spawn, clones, places and fills one
// in a single call.
ENGINE_REFLECT(MoneyEarnedEffect) {
    r.Field("amountText", &MoneyEarnedEffect::amountText)
        .Method("SetEffect", &MoneyEarnedEffect::SetEffect);
}

void MoneyEarnedEffect::SetEffect(int amount) {
    if (amountText)
        amountText->text = DataManager::CoinFormatting(static_cast<std::int64_t>(amount));
}

MoneyEarnedEffect& MoneyEarnedEffect::Spawn(const MoneyEarnedEffect& labelTemplate,
                                            engine::Transform* parent, glm::vec3 worldPosition,
                                            int amount) {
    engine::World& world = labelTemplate.world();
    MoneyEarnedEffect& label = world.Instantiate(labelTemplate, parent);
    label.transform().SetPosition(worldPosition);
    label.SetEffect(amount);
    // Destruction is scheduled at once, so callers need no cleanup; the returned reference must
    // not be kept beyond kLifetimeSeconds, when the label's object goes away.
    world.Destroy(label.gameObject(), kLifetimeSeconds);
    return label;
}
