// `island play --capture`: frames of the game rendered offscreen and written as numbered PNGs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

// Frames of the game rendered offscreen by the GL renderer (on llvmpipe when there is no GPU), no
// display needed: the run steps at the fixed step, as headless does (so a script plays the same
// in both), and after each frame writes DIR/frame_00001.png, frame_00002.png, ...
struct CaptureOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;  // none: a fresh save kept in memory
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> script;
    std::uint64_t seed = 0;
    bool debug = false;               // developer tools (the debug panel) shown
    std::filesystem::path outputDir;  // made when missing; frames already there are replaced
    int frames = 1;
    glm::ivec2 size{540, 960};
};

// The file name of frame `number` (counted from 1).
std::string CaptureFrameName(int number);

// Returns the process exit code: 0 once every frame is written; 2 when the scene or the script
// cannot be loaded (the saved game is not touched then); 1 when a frame cannot be rendered or
// written (the message names the file).
int RunCapture(const CaptureOptions& options);
