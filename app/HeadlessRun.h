// One headless run of the game: a scene at the fixed step, input from a script if given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/Launch.h"

namespace engine {
class ScriptedInput;
class World;
}  // namespace engine

// One headless run of the game: a scene played at the fixed step for a span of game time, with
// input from a script when one is given.
struct HeadlessOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::string> scene;  // instead of the saved level; none: the saved level
    std::optional<std::filesystem::path> script;  // an input script (engine/input/InputScript.h)
    double seconds = 10;
    std::uint64_t seed = 0;
    bool debug = false;  // developer tools (the debug panel) shown
};

// Returns the process exit code: 0 after a full run or a stop signal (the save flushed), 2 when
// the scene or the script cannot be loaded, or a level fails to load during the run (the saved
// state is not touched then; see RunEnd).
int RunHeadless(const HeadlessOptions& options);

// A started game playing an input script (no input without one). The world reads the script
// as its input source, with named targets found on its screen (see ScreenPointOf).
struct ScriptedGame {
    std::unique_ptr<engine::ScriptedInput> input;
    std::unique_ptr<engine::World> world;  // after the input: it goes first
};

// The script is read before the world starts, so that a bad script leaves the saved game alone;
// none after printing every problem with the script, or why the game could not start.
std::optional<ScriptedGame> LaunchScripted(const LaunchOptions& launch,
                                           const std::optional<std::filesystem::path>& script);

// Logs each step of the script that missed its target on the world's log.
void LogScriptErrors(engine::ScriptedInput& input, engine::World& world);

// Where an object, named by its path, is on screen in pixels (origin bottom-left): a UI element's
// centre, a collider's centre or else the object's position through the main camera. None when
// there is no such object, it is inactive, or it is behind the camera or off the screen.
std::optional<glm::vec2> ScreenPointOf(engine::World& world, std::string_view path);
