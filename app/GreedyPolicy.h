// A greedy player bot: it taps rewards, crates, tutorials and the cheapest affordable purchase.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"

class BotInput;
class BottleLetter;
class FloatingObject;
class MainUpgradeContent;
class MainUpgradePanel;
class NextLevelPanel;
class ProductionUpgrade;
class UnlockBoxControl;
class UnlockWorkerBox;
namespace engine {
class Component;
class UiEvents;
class World;
}  // namespace engine

// A greedy player: after each frame it looks at the island as a player would and taps what it
// wants next, on screen, through the bot's input; it never calls the game's operations. It taps a
// floating reward whenever one drifts by on screen, presses the button a tutorial points at, opens
// every crate as it appears, and buys the cheapest affordable purchase — a station, a station level
// (holding the buy button), an island upgrade, the next island — opening its menu first and closing
// menus and letters that stand in the way.
class GreedyPolicy {
public:
    void AfterFrame(engine::World& world, BotInput& input);

private:
    // What to buy: the component whose button sells it, that button's method, and how to open
    // the menu holding the button (a world tap target, or a HUD button).
    struct Purchase {
        std::int64_t cost = 0;
        const engine::Component* seller = nullptr;  // none: only open the menu to see the prices
        std::string_view buyMethod;
        int holdFrames = 1;
        std::optional<glm::vec3> openInWorld;
        const engine::Component* opener = nullptr;
        std::string_view openMethod;
    };

    // The scene's parts the bot reads, all authored (none is spawned while playing): found once
    // per scene load, inactive ones too, and filtered to the shown ones at each look.
    struct SceneParts {
        int loads = -1;
        std::vector<engine::Ref<engine::UiEvents>> buttons;
        std::vector<engine::Ref<UnlockBoxControl>> crates;
        std::vector<engine::Ref<UnlockWorkerBox>> workerCrates;
        std::vector<engine::Ref<FloatingObject>> rewards;
        std::vector<engine::Ref<BottleLetter>> letters;
        std::vector<engine::Ref<ProductionUpgrade>> stationMenus;
        std::vector<engine::Ref<MainUpgradePanel>> upgradePanels;
        std::vector<engine::Ref<MainUpgradeContent>> upgrades;
        std::vector<engine::Ref<NextLevelPanel>> islandPanels;
    };

    void Refresh(engine::World& world);
    static std::optional<glm::vec2> OnScreen(engine::World& world, glm::vec3 worldPoint);
    std::optional<glm::vec2> Button(engine::World& world, const engine::Component& target,
                                    std::string_view method) const;
    std::optional<glm::vec2> CloseButton(engine::World& world) const;
    std::optional<glm::vec2> NextCrate(engine::World& world) const;
    std::optional<glm::vec2> FloatingReward(engine::World& world) const;
    std::optional<glm::vec2> OpenSpotToCloseLetter(engine::World& world) const;
    std::optional<glm::vec2> TutorialButton(engine::World& world) const;
    std::optional<Purchase> Cheapest() const;
    void TapInWorld(engine::World& world, BotInput& input, glm::vec2 at) const;

    static constexpr double kLookSeconds = 0.2;
    double nextLook_ = 0;
    SceneParts parts_;
};
