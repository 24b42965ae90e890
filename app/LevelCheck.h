// `island check`: the designers' test of an asset folder's scenes, prefabs, models and keys.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LevelRules.h"
#include "engine/render/ModelLibrary.h"

// `island check`: the designers' test of an asset folder. It reads every scene of the build list
// and every other scene under assets/scenes (test islands included), reports what the scene loader
// finds (unresolved references, unknown classes or fields, bad values), builds each sound scene
// without running any game code and applies LevelRules, AmountRules and ModelRules to it, and
// finally reports every per-object save key used by more than one object anywhere in the game (the
// level scenes share one store).
//
// Every problem is one line "file: object path: what is wrong" (a problem of a whole file names
// no object), with files named relative to the asset folder ("scenes/GameScene.json"), and each
// line once however many scenes lead to it. A clean folder gets one line saying what was checked.
// Nothing is written anywhere.
class LevelCheck {
public:
    explicit LevelCheck(std::filesystem::path assetDir);

    std::vector<std::string> Run();
    // What the last Run checked: "15 scenes (9 in the build list), 2140 objects and 96 save keys".
    std::string Summary() const;

    // The command: prints the problems, or the summary when there are none, to `out`; 0 clean,
    // 1 problems, 2 no such asset folder.
    static int Main(const std::filesystem::path& assetDir, std::ostream& out, std::ostream& err);

private:
    std::vector<std::string> SceneNames(std::vector<std::string>& problems);
    void CheckScene(const std::string& name, std::vector<std::string>& problems);
    std::string Relative(std::string line) const;

    std::filesystem::path assetDir_;
    std::string assetPrefix_;  // how the loader names the asset folder in its messages: "assets/"
    std::vector<KeyUse> keys_;
    engine::ModelLibrary models_;  // shared by the scenes, so each file loads once
    std::size_t scenes_ = 0;
    std::size_t levels_ = 0;
    std::size_t objects_ = 0;
};
