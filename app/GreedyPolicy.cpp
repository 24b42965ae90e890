// A greedy player bot: it taps rewards, crates, tutorials and the cheapest affordable purchase.
#include "app/GreedyPolicy.h"

#include <algorithm>
#include <vector>

#include "ambience/BottleLetter.h"
#include "ambience/FloatingObject.h"
#include "app/BotInput.h"
#include "economy/MainUpgradeContent.h"
#include "economy/MainUpgradePanel.h"
#include "economy/MoneyManager.h"
#include "economy/NextLevelPanel.h"
#include "economy/ProductionUpgrade.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiEvents.h"
#include "engine/world/World.h"
#include "production/UnlockBoxControl.h"
#include "production/UnlockWorkerBox.h"

namespace {
// Holding a station's buy button buys a level at the press and one more every press interval.
constexpr int kHoldFrames = 45;

glm::vec3 Centre(const engine::BoxCollider& collider) {
    return collider.transform().TransformPoint(collider.center);
}

bool Shows(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

template <class T>
std::vector<T*> Shown(const std::vector<engine::Ref<T>>& found) {
    std::vector<T*> shown;
    for (const engine::Ref<T>& ref : found)
        if (T* part = ref.get(); Shows(part)) shown.push_back(part);
    return shown;
}

template <class T>
std::vector<engine::Ref<T>> Everywhere(engine::World& world) {
    std::vector<engine::Ref<T>> found;
    for (T* part : world.FindComponents<T>(engine::World::FindInactive::Include))
        found.emplace_back(part);
    return found;
}
}  // namespace

void GreedyPolicy::Refresh(engine::World& world) {
    if (parts_.loads == world.scenes().loadCount()) return;
    parts_ = {world.scenes().loadCount(),
              Everywhere<engine::UiEvents>(world),
              Everywhere<UnlockBoxControl>(world),
              Everywhere<UnlockWorkerBox>(world),
              Everywhere<FloatingObject>(world),
              Everywhere<BottleLetter>(world),
              Everywhere<ProductionUpgrade>(world),
              Everywhere<MainUpgradePanel>(world),
              Everywhere<MainUpgradeContent>(world),
              Everywhere<NextLevelPanel>(world)};
}

std::optional<glm::vec2> GreedyPolicy::OnScreen(engine::World& world, glm::vec3 worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(worldPoint);
    const auto& screen = world.Service<engine::Screen>();
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= screen.width() || p.y >= screen.height())
        return std::nullopt;
    return glm::vec2(p);
}

// The centre of the shown button whose press calls `method` on `target`, when nothing covers it.
std::optional<glm::vec2> GreedyPolicy::Button(engine::World& world, const engine::Component& target,
                                              std::string_view method) const {
    for (engine::UiEvents* events : Shown(parts_.buttons)) {
        const bool binds = std::any_of(
            events->onPointerDown.begin(), events->onPointerDown.end(),
            [&](const auto& b) { return b.target.get() == &target && b.method == method; });
        const auto* rect = events->GetComponent<engine::RectTransform>();
        if (!binds || !rect) continue;
        const glm::vec2 at = (rect->ScreenRect().min + rect->ScreenRect().max) * 0.5f;
        const std::vector<engine::Graphic*> under =
            world.Service<engine::UiEventSystem>().RaycastAll(at);
        if (!under.empty() && under.front()->transform().IsChildOf(events->transform())) return at;
    }
    return std::nullopt;
}

// A shown button that closes a menu or panel.
std::optional<glm::vec2> GreedyPolicy::CloseButton(engine::World& world) const {
    for (engine::UiEvents* events : Shown(parts_.buttons))
        for (const auto* bindings :
             {&events->onPointerDown, &events->onPointerUp, &events->onClick})
            for (const auto& b : *bindings)
                if (b.target &&
                    (b.method == "CloseUpgradeMenu" || b.method == "HideMainUpgradeMenu" ||
                     b.method == "HideNextLevelMenu"))
                    if (auto at = Button(world, *b.target, b.method)) return at;
    return std::nullopt;
}

std::optional<glm::vec2> GreedyPolicy::NextCrate(engine::World& world) const {
    auto tapPoint = [&world](const engine::BoxCollider* collider) -> std::optional<glm::vec2> {
        if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
        return OnScreen(world, Centre(*collider));
    };
    for (UnlockBoxControl* crate : Shown(parts_.crates))
        if (crate->isAppeared)
            if (auto at = tapPoint(crate->tapDetectCollider.get())) return at;
    for (UnlockWorkerBox* crate : Shown(parts_.workerCrates))
        if (crate->gPPStatus == GPPStatus::Unlocked)
            if (auto at = tapPoint(crate->tapDetectCollider.get())) return at;
    return std::nullopt;
}

// The middle of a floating reward's tap target, while it crosses on screen with no UI over it (a
// reward under a menu is not worth closing the menu for).
std::optional<glm::vec2> GreedyPolicy::FloatingReward(engine::World& world) const {
    const auto& ui = world.Service<engine::UiEventSystem>();
    for (FloatingObject* reward : Shown(parts_.rewards)) {
        const engine::BoxCollider* collider = reward->tapDetectCollider.get();
        if (!reward->isAppeared || !collider || !collider->isActiveAndEnabled()) continue;
        if (auto at = OnScreen(world, Centre(*collider)); at && !ui.IsOverUi(*at)) return at;
    }
    return std::nullopt;
}

// An open bottle letter closes on any press outside the UI: a spot of the screen with no UI on it.
std::optional<glm::vec2> GreedyPolicy::OpenSpotToCloseLetter(engine::World& world) const {
    const auto letters = Shown(parts_.letters);
    if (std::none_of(letters.begin(), letters.end(),
                     [](const BottleLetter* b) { return b->isMsgShown; }))
        return std::nullopt;
    const auto& screen = world.Service<engine::Screen>();
    const auto& ui = world.Service<engine::UiEventSystem>();
    for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float fx : {0.5f, 0.2f, 0.8f}) {
            const glm::vec2 at{fx * static_cast<float>(screen.width()),
                               fy * static_cast<float>(screen.height())};
            if (!ui.IsOverUi(at)) return at;
        }
    return std::nullopt;
}

// A tutorial pauses the island behind its mask until the button it points at is pressed.
std::optional<glm::vec2> GreedyPolicy::TutorialButton(engine::World& world) const {
    auto pointedAt = [this, &world](auto* panel) -> std::optional<glm::vec2> {
        if (!panel->mainUpgradeMask || !panel->mainUpgradeMask->activeInHierarchy())
            return std::nullopt;
        return Button(world, *panel, "PointerDown");
    };
    for (MainUpgradePanel* panel : Shown(parts_.upgradePanels))
        if (auto at = pointedAt(panel)) return at;
    for (NextLevelPanel* panel : Shown(parts_.islandPanels))
        if (auto at = pointedAt(panel)) return at;
    return std::nullopt;
}

// Every purchase the balance covers, as a player reads them off the menus; the cheapest wins.
std::optional<GreedyPolicy::Purchase> GreedyPolicy::Cheapest() const {
    std::vector<Purchase> options;
    for (ProductionUpgrade* menu : Shown(parts_.stationMenus)) {
        if (!menu->isActiveAndEnabled() || !menu->tapDetectCollider || !menu->moneyManager)
            continue;
        const std::int64_t coins = menu->moneyManager->currentCoin;
        std::optional<glm::vec3> open = Centre(*menu->tapDetectCollider);
        if (menu->isUnlockMenu && coins >= menu->unlockCost)
            options.push_back({menu->unlockCost, menu, "PointerDown", 1, open, nullptr, {}});
        else if (!menu->isUnlockMenu && !menu->isMaxLv && menu->isUpgradeAvailable)
            options.push_back(
                {menu->upgradeCost, menu, "PointerDown", kHoldFrames, open, nullptr, {}});
    }
    // The island-upgrade button's arrow says an upgrade is affordable; the entries only tell which
    // once their menu is open.
    for (MainUpgradePanel* panel : Shown(parts_.upgradePanels))
        if (panel->isUpgradeAvailable && !panel->isAllUpgraded &&
            (!panel->mainUpgradePanel || !panel->mainUpgradePanel->activeInHierarchy()))
            options.push_back(
                {panel->currentLowestCost, nullptr, {}, 1, std::nullopt, panel, "PointerDown"});
    for (MainUpgradeContent* entry : Shown(parts_.upgrades)) {
        const MainUpgradePanel* panel = entry->mainUpgrade.get();
        if (!entry->isUpgraded && entry->isUpgradeAvailable && panel)
            options.push_back(
                {entry->upgradeCost, entry, "PointerDown", 1, std::nullopt, panel, "PointerDown"});
    }
    for (NextLevelPanel* panel : Shown(parts_.islandPanels))
        if (panel->isAllUpgraded && panel->isUpgradeAvailable)
            options.push_back({panel->nextLevelCost, panel, "PointerDownPurchase", 1, std::nullopt,
                               panel, "PointerDown"});
    if (options.empty()) return std::nullopt;
    return *std::min_element(options.begin(), options.end(),
                             [](const Purchase& a, const Purchase& b) { return a.cost < b.cost; });
}

// Taps a screen point in the world, or first closes a menu that covers it.
void GreedyPolicy::TapInWorld(engine::World& world, BotInput& input, glm::vec2 at) const {
    if (!world.Service<engine::UiEventSystem>().IsOverUi(at)) input.Tap(at);
    else if (auto close = CloseButton(world)) input.Tap(*close);
    else if (auto open = OpenSpotToCloseLetter(world)) input.Tap(*open);
}

void GreedyPolicy::AfterFrame(engine::World& world, BotInput& input) {
    // Like a player, it looks again a few times a second, not every frame.
    if (input.busy() || world.time().realtimeSinceStartup() < nextLook_) return;
    nextLook_ = world.time().realtimeSinceStartup() + kLookSeconds;
    Refresh(world);
    // A reward drifts off for good if it is missed, so it goes before everything else.
    if (auto reward = FloatingReward(world)) {
        input.Tap(*reward);
        return;
    }
    if (auto pointedAt = TutorialButton(world)) {
        input.Tap(*pointedAt);
        return;
    }
    if (auto crate = NextCrate(world)) {
        TapInWorld(world, input, *crate);
        return;
    }
    std::optional<Purchase> buy = Cheapest();
    if (!buy) return;
    if (!buy->seller) {
        if (auto hud = Button(world, *buy->opener, buy->openMethod)) input.Tap(*hud);
        return;
    }
    if (auto button = Button(world, *buy->seller, buy->buyMethod)) {
        input.Hold(*button, buy->holdFrames);
        return;
    }
    if (buy->openInWorld) {
        if (auto at = OnScreen(world, *buy->openInWorld)) TapInWorld(world, input, *at);
    } else if (Shows(buy->opener)) {
        if (auto hud = Button(world, *buy->opener, buy->openMethod)) input.Tap(*hud);
        else if (auto close = CloseButton(world)) input.Tap(*close);
    }
}
