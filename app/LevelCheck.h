#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LevelRules.h"
#include "engine/render/ModelLibrary.h"

// `island check`: the designers' test of an asset folder. It reads every scene of the build list
// and every named scene (assets/scenes/*.json), reports what the scene loader finds (unresolved
// references, unknown classes or fields, bad values), builds each sound scene without running any
// game code and applies LevelRules and ModelRules to it, and finally reports every per-object save key used by
// more than one object anywhere in the game (the level scenes share one store).
//
// Every problem is one line "file: object path: what is wrong" (a problem of a whole file names
// no object). Nothing is written anywhere.
class LevelCheck {
public:
    explicit LevelCheck(std::filesystem::path assetDir);

    std::vector<std::string> Run();

    // The command: prints the problems to `out`; 0 clean, 1 problems, 2 no such asset folder.
    static int Main(const std::filesystem::path& assetDir, std::ostream& out, std::ostream& err);

private:
    std::vector<std::string> SceneNames(std::vector<std::string>& problems) const;
    void CheckScene(const std::string& name, std::vector<std::string>& problems);

    std::filesystem::path assetDir_;
    std::vector<KeyUse> keys_;
    engine::ModelLibrary models_;  // shared by the scenes, so each file loads once
};
