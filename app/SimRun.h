// The simulator: a scene played headless by a player bot, or by nobody, and its report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The simulator: a scene played headless with no player input (or a bot's, or a script's), at the
// game's frame rate, for a span of game time, ending with one report (JSON with --json). The
// report's "machine" object holds what the machine measured (wall times, memory); everything else
// in it follows from the scene, the save, the options and the seed alone.
struct SimOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;  // none: a fresh save in memory
    std::string scene;
    double minutes = 10;
    std::uint64_t seed = 1;
    bool debug = false;  // developer tools (the debug panel) shown
    int framesPerSecond = 60;
    std::string policy = "idle";                  // "idle": no input; "greedy": a player bot
    std::optional<std::filesystem::path> script;  // input played from a script (policy "idle")
    int untilIslands = 0;  // stop after this many next-island purchases; 0: play all minutes
    bool json = false;
};

// Plays the scene and returns its report, as JSON with `json` set, else as one line of text;
// none when the scene cannot be started (the reasons are printed).
std::optional<std::string> Simulate(const SimOptions& options);

// The command: prints the report; returns 0 after a full run, 2 when the scene cannot be started.
int RunSim(const SimOptions& options);
