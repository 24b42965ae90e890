// The files under one asset root: scene and prefab text, and named assets indexed by stem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetRef.h"

namespace engine {

// The files under one asset root (`assets/`): scene and prefab text, and named assets indexed by
// stem in their kind's folder (`sprites/coin.png` is the sprite "coin"; subfolders count, the
// extension must be one of the kind's, in any letter case). A folder is indexed on first use.
// Messages name files from the asset root's own folder name down ("assets/sprites"), so they read
// the same on every machine.
class AssetLibrary {
public:
    static constexpr std::uintmax_t kMaxTextBytes = 16u << 20;

    explicit AssetLibrary(std::filesystem::path assetDir);

    const std::filesystem::path& root() const { return root_; }
    // "assets/scenes/GameScene.json" for "scenes/GameScene.json".
    std::string Describe(const std::filesystem::path& relative) const;
    bool Exists(const std::filesystem::path& relative) const;
    // The text of a file under the root, or nullopt with `why` ("no such file", "unreadable").
    std::optional<std::string> ReadText(const std::filesystem::path& relative,
                                        std::string& why) const;

    // The file of the asset `name` of `kind`, or nullopt with `why` ("no sprite named "coin" in
    // assets/sprites").
    std::optional<std::filesystem::path> Find(const AssetKind& kind, std::string_view name,
                                              std::string& why) const;

private:
    using Index = std::map<std::string, std::vector<std::filesystem::path>, std::less<>>;
    // The asset folder's index of a kind, or with `system` its system folder's.
    const Index& IndexOf(const AssetKind& kind, bool system) const;

    std::filesystem::path root_;
    std::string rootName_;
    mutable std::map<std::string, Index, std::less<>> folders_;  // by folder path
};

// A plain name for a file under a folder: one or more '/'-separated names, none empty, "." or
// "..", no backslash. Keeps scene, prefab and build-list names inside the asset root.
bool IsPlainAssetName(std::string_view name);

}  // namespace engine
