#include "app/GreedyPolicy.h"

#include "app/BotInput.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/world/World.h"
#include "production/UnlockBoxControl.h"
#include "production/UnlockWorkerBox.h"

std::optional<glm::vec2> GreedyPolicy::OnScreen(engine::World& world, glm::vec3 worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(worldPoint);
    const auto& screen = world.Service<engine::Screen>();
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.width() || p.y >= screen.height()) return std::nullopt;
    return glm::vec2(p);
}

// The tap point of a crate: the centre of its tap collider.
std::optional<glm::vec2> GreedyPolicy::NextCrate(engine::World& world) const {
    auto centre = [&world](const engine::BoxCollider* collider) -> std::optional<glm::vec2> {
        if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
        return OnScreen(world, collider->transform().TransformPoint(collider->center));
    };
    for (UnlockBoxControl* crate : world.FindComponents<UnlockBoxControl>())
        if (crate->isAppeared)
            if (auto at = centre(crate->tapDetectCollider.get())) return at;
    for (UnlockWorkerBox* crate : world.FindComponents<UnlockWorkerBox>())
        if (crate->gPPStatus == GPPStatus::Unlocked)
            if (auto at = centre(crate->tapDetectCollider.get())) return at;
    return std::nullopt;
}

void GreedyPolicy::AfterFrame(engine::World& world, BotInput& input) {
    if (input.busy()) return;
    if (auto crate = NextCrate(world)) input.Tap(*crate);
}
