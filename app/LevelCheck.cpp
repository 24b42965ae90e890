#include "app/LevelCheck.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "app/LevelRules.h"
#include "app/ModelRules.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

LevelCheck::LevelCheck(fs::path assetDir) : assetDir_(std::move(assetDir)) {}

std::vector<std::string> LevelCheck::SceneNames(std::vector<std::string>& problems) const {
    std::vector<std::string> names;
    problems = engine::ReadBuildList(assetDir_, names);
    std::vector<std::string> named;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(assetDir_ / "scenes", error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") named.push_back(entry.path().stem().string());
    std::sort(named.begin(), named.end());
    for (const std::string& name : named)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

void LevelCheck::CheckScene(const std::string& name, std::vector<std::string>& problems) {
    engine::SceneReadResult read = engine::ReadScene(assetDir_, name);
    if (!read.data) {
        problems.insert(problems.end(), read.problems.begin(), read.problems.end());
        return;
    }
    engine::WorldSettings settings;
    settings.assetDir = assetDir_;
    engine::World world(settings);
    world.log().SetEchoToStderr(false);
    // The batch is never closed, so no game hook runs: the objects hold exactly what was authored.
    world.lifecycle().BeginBatch();
    engine::BuildScene(world, *read.data);
    const std::string file = engine::AssetLibrary(assetDir_).Describe("scenes/" + name + ".json");
    LevelRules rules(world, file);
    std::vector<std::string> found = rules.Check();
    problems.insert(problems.end(), found.begin(), found.end());
    const std::vector<std::string> modelProblems = ModelRules(world, file, models_).Check();
    problems.insert(problems.end(), modelProblems.begin(), modelProblems.end());
    keys_.insert(keys_.end(), rules.keys().begin(), rules.keys().end());
}

std::vector<std::string> LevelCheck::Run() {
    keys_.clear();
    std::vector<std::string> problems;
    for (const std::string& name : SceneNames(problems)) CheckScene(name, problems);
    std::map<std::string, const KeyUse*> firstUse;
    for (const KeyUse& use : keys_) {
        auto [first, added] = firstUse.emplace(use.key, &use);
        if (!added)
            problems.push_back(use.file + ": " + use.path + ": " + use.field + " \"" + use.key + "\" is also used by " +
                               first->second->file + ": " + first->second->path + " (" + first->second->field + ")");
    }
    return problems;
}

int LevelCheck::Main(const fs::path& assetDir, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(assetDir, error)) {
        err << "island check: the asset folder " << assetDir.string() << " does not exist\n";
        return 2;
    }
    const std::vector<std::string> problems = LevelCheck(assetDir).Run();
    for (const std::string& problem : problems) out << problem << "\n";
    return problems.empty() ? 0 : 1;
}
