// The models of one scene as built, checked against their files.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/AssetLibrary.h"

namespace engine {
class GameObject;
class Model;
class ModelLibrary;
class World;
}  // namespace engine

// The models of one scene as built, checked against their files (no game code run). Each problem
// is one line "file: object path: what is wrong", on the object of the Model:
// - the Model's file loads (a broken file is reported at its first use only: the library keeps
//   its message once);
// - its `node`, when set, is a node of the file;
// - when an Animator drives it (the nearest on its object or up its parents), the file holds an
//   animation for the clip of each of that Animator's states (a state without a clip is the rest
//   pose on purpose).
// Each missing name is reported once per scene, at the first object that uses it, so a prefab
// placed many times gives one line. A model name that matches no file never gets here: the scene
// does not load, and the loader says so.
class ModelRules {
public:
    ModelRules(const engine::World& world, std::string file, const std::filesystem::path& assetDir,
               engine::ModelLibrary& models);

    std::vector<std::string> Check();

private:
    void CheckModel(const engine::Model& model);
    // Reports `what` unless a problem of the same `kind` was reported in this scene already.
    void ReportOnce(const engine::GameObject& object, const std::string& kind,
                    const std::string& what);

    const engine::World& world_;
    std::string file_;
    engine::ModelLibrary& models_;
    engine::AssetLibrary assets_;
    std::vector<std::string> problems_;
    std::set<std::string> reported_;
};
