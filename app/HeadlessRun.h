#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// One headless run of the game: a scene played at the fixed step for a span of game time, with
// input from a script when one is given.
struct HeadlessOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::string> scene;  // instead of the saved level; none: the saved level
    double seconds = 10;
    std::uint64_t seed = 0;
};

// Returns the process exit code: 0 after a full run, 2 when the scene cannot be loaded (the saved
// state is not touched then).
int RunHeadless(const HeadlessOptions& options);
