#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class BotInput;
namespace engine {
class World;
}

// A greedy player: after each frame it looks for what a player would tap next and taps it, on
// screen, through the bot's input. It opens every crate as it appears.
class GreedyPolicy {
public:
    void AfterFrame(engine::World& world, BotInput& input);

private:
    static std::optional<glm::vec2> OnScreen(engine::World& world, glm::vec3 worldPoint);
    std::optional<glm::vec2> NextCrate(engine::World& world) const;
};
