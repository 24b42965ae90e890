// The floating amount label shown over the island where money is earned.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ClassInfo.h"

namespace engine {
class Transform;
}

// The floating amount label shown over the island where money is earned. Its rise and fade are
// the template's own animation; the code only sets the amount, in the coin number format.
//
// Contract: SetEffect shows the amount and nothing else. A clone lives kLifetimeSeconds of scaled
// time and is then destroyed; Spawn makes such a clone for the places that earn money.
class MoneyEarnedEffect : public engine::Behaviour {
    ENGINE_CLASS(MoneyEarnedEffect);

public:
    static constexpr float kLifetimeSeconds = 2.0f;

    engine::Ref<engine::WorldText> amountText;

    void SetEffect(int amount);

    // Clones `labelTemplate` under `parent` at `worldPosition`, shows `amount` on it and has it
    // destroyed after kLifetimeSeconds.
    static MoneyEarnedEffect& Spawn(const MoneyEarnedEffect& labelTemplate,
                                    engine::Transform* parent, glm::vec3 worldPosition, int amount);
};
