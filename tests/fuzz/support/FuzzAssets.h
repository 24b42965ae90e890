// The game's asset folder for fuzz targets, and private copies of its scenes and prefabs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_support {

// The game's own asset folder, as the build found it.
const std::filesystem::path& GameAssetDir();

// A private copy of the game's scenes and prefabs (sprites and sounds linked, not copied) in a
// fresh temporary folder, so one input can replace a file without touching the real assets or
// another fuzzing process. Removed when the process ends normally.
class ScratchAssets {
public:
    ScratchAssets();
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Replaces assets/<relative> with `text` in the copy.
    void Write(const std::filesystem::path& relative, std::string_view text) const;

private:
    std::filesystem::path root_;
};

std::string ReadFile(const std::filesystem::path& file);

}  // namespace fuzz_support
