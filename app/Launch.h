// How the game starts: the bootstrap scene, the saved game opened, perhaps a chosen scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
}

// How the game starts: from its bootstrap scene (build index 0), with the saved game opened, and
// optionally a chosen scene instead of the saved level.
struct LaunchOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;  // none: a fresh save kept in memory
    std::optional<std::string> scene;
    std::uint64_t seed = 0;
    bool debug = false;  // the debug panel and other developer tools shown at every load
};

// The started world, or none after printing why it could not start (a missing build list, a
// scene that does not load, a save folder another game is playing on). The scenes are checked
// before the save is opened, so a bad start leaves the saved game untouched.
std::unique_ptr<engine::World> Launch(const LaunchOptions& options);
