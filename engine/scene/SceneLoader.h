// Reads a scene and its prefabs, checks everything, and builds it into a world.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class SceneData;  // a scene read, expanded (prefabs applied) and checked; ready to build

// The outcome of reading a scene: the data when it is sound, else every problem found, each
// naming the file, the object path and the field, in plain words.
struct SceneReadResult {
    std::shared_ptr<const SceneData> data;
    std::vector<std::string> problems;
};

// Reads assets/scenes/<name>.json with the prefabs it uses (assets/prefabs/<prefab>.json) and
// checks every reference, type, enum value, class, field and asset. Nothing is created.
SceneReadResult ReadScene(const std::filesystem::path& assetDir, std::string_view sceneName);
// The same from text, for tools and tests; `fileName` is used in messages.
SceneReadResult ReadSceneText(const std::filesystem::path& assetDir, std::string_view text,
                              std::string_view fileName);

// The tag of objects a level designer uses and a player never sees (the debug panel): authored
// inactive, they are made active at load when the world runs with developer tools.
inline constexpr std::string_view kDeveloperToolTag = "DeveloperTool";

// Creates the scene's objects in the world, in scene order, inside one lifecycle batch: the
// OnCreate/OnEnable wave runs when the last object is made.
void BuildScene(World& world, const SceneData& data);

// assets/build.json: {"scenes": ["Bootstrap", "GameScene", ...]}, build index = position.
// Returns the problems found (none: `scenes` is filled).
std::vector<std::string> ReadBuildList(const std::filesystem::path& assetDir,
                                       std::vector<std::string>& scenes);

}  // namespace engine
