// Reads a scene from text as the game does and holds the loader to its contract.
#pragma once

#include <filesystem>
#include <string_view>

namespace fuzz_support {

// Reads a scene from text as the game does and holds the loader to its contract: it never
// crashes or throws, it gives data exactly when it found no problem, every problem is a message
// naming the file, and data it accepts builds into a world that then runs a frame.
void CheckScene(const std::filesystem::path& assetDir, std::string_view text,
                std::string_view fileName);

}  // namespace fuzz_support
