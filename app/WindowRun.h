// The game in a desktop window, in real time, with pointer, keyboard, sound and rumble.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

// The game in a desktop window: the saved game (or a chosen scene) played in real time at the
// game's frame rate, with the mouse or the first finger as the pointer, the keyboard, sound and
// gamepad rumble. Closing the window or Ctrl+C quits normally, with the saved game flushed.
struct WindowOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;  // none: a fresh save kept in memory
    std::optional<std::string> scene;
    std::uint64_t seed = 0;
    bool debug = false;  // developer tools (the debug panel) shown
    glm::ivec2 size{540, 960};
    bool fullscreen = false;
    // Game frames run per shown frame, each of the measured real time: 2 plays twice as fast.
    // For watching long stretches of play quickly; input still arrives once per shown frame.
    int speed = 1;
};

// Returns the process exit code: 0 after the player quits; 2 when there is no display (after one
// line naming the options that need none) or the scene cannot be loaded; 1 when a window exists
// but cannot be drawn into.
int RunWindow(const WindowOptions& options);
