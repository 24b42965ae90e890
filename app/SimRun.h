#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The simulator: a scene played headless with no player input, at the game's frame rate, for a
// span of game time, ending with one report (JSON with --json).
struct SimOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;  // none: a fresh save in memory
    std::string scene;
    double minutes = 10;
    std::uint64_t seed = 1;
    int framesPerSecond = 60;
    bool json = false;
};

// Returns the process exit code: 0 after a full run, 2 when the scene cannot be started.
int RunSim(const SimOptions& options);
