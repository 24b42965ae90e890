// `island check`: the designers' test of an asset folder's scenes, prefabs, models and keys.
#include "app/LevelCheck.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "app/AmountRules.h"
#include "app/LevelRules.h"
#include "app/ModelRules.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

namespace {
// Checks an asset folder in one pass: SceneNames gathers the scenes, CheckScene builds each in a
// throwaway world and applies the rule sets, and Run then compares the save keys collected from
// them. Problems travel as text lines in one vector, which Run finally shortens to asset-relative
// names and rids of repeats. The build-list names come first in the scene list and levels_ marks
// where they end, which the key comparison relies on. Main turns the result into output and an
// exit code.
std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }
}  // namespace

// assetDir_ is declared before assetPrefix_, so it is already set when the prefix is worked out
// from it; swapping the two declarations would use a path not yet constructed.
LevelCheck::LevelCheck(fs::path assetDir)
    : assetDir_(std::move(assetDir)), assetPrefix_(engine::AssetLibrary(assetDir_).Describe("")) {}

// Returns the build-list names in their own order, then the remaining scene files sorted by name.
// `problems` is overwritten, not added to, so this has to run before anything else reports into
// it.
std::vector<std::string> LevelCheck::SceneNames(std::vector<std::string>& problems) {
    std::vector<std::string> names;
    problems = engine::ReadBuildList(assetDir_, names);
    levels_ = names.size();
    std::vector<std::string> named;
    std::error_code error;
    const fs::path scenes = assetDir_ / "scenes";
    // With the error_code forms, a missing scenes folder ends the loop at once instead of
    // throwing.
    for (auto entry = fs::recursive_directory_iterator(scenes, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // scenes/test/Dock.json becomes the name "test/Dock", with forward slashes on every
        // platform, which is the form SceneFile turns back into a file name.
        if (entry->is_regular_file() && entry->path().extension() == ".json")
            named.push_back(
                entry->path().lexically_relative(scenes).replace_extension().generic_string());
    }
    // Directory iteration has no defined order; sorting keeps the reports in the same order from
    // run to run.
    std::sort(named.begin(), named.end());
    for (const std::string& name : named)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

void LevelCheck::CheckScene(const std::string& name, std::vector<std::string>& problems) {
    engine::SceneReadResult read = engine::ReadScene(assetDir_, name);
    // A scene without data adds only its loader problems: its objects are not counted, and its
    // keys take no part in the duplicate test.
    if (!read.data) {
        problems.insert(problems.end(), read.problems.begin(), read.problems.end());
        return;
    }
    objects_ += read.data->objects.size();
    // A world with no asset folder reads no build list: its problems are reported once, above.
    engine::World world;
    world.log().SetEchoToStderr(false);
    // The batch is never closed, so no game hook runs: the objects hold exactly what was authored.
    world.lifecycle().BeginBatch();
    engine::BuildScene(world, *read.data);
    const std::string file = SceneFile(name);
    LevelRules rules(world, file);
    std::vector<std::string> found = rules.Check();
    std::vector<std::string> amounts = AmountRules(file).Check(rules.objects());
    problems.insert(problems.end(), found.begin(), found.end());
    problems.insert(problems.end(), amounts.begin(), amounts.end());
    const std::vector<std::string> modelProblems =
        ModelRules(world, file, assetDir_, models_).Check();
    problems.insert(problems.end(), modelProblems.begin(), modelProblems.end());
    // Copied as values, because `rules` and `world` end with this function while Run still needs
    // the keys of every scene.
    keys_.insert(keys_.end(), rules.keys().begin(), rules.keys().end());
}

std::string LevelCheck::Relative(std::string line) const {
    for (std::size_t at = line.find(assetPrefix_); at != std::string::npos;
         at = line.find(assetPrefix_, at)) {
        // The prefix is cut only where a path can begin. With the prefix "assets/",
        // "assets/scenes/A.json" becomes "scenes/A.json", while "my/assets/x" stays whole because
        // a slash stands before the match.
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '(' || line[at - 1] == '"')
            line.erase(at, assetPrefix_.size());
        else at += assetPrefix_.size();
    }
    return line;
}

std::vector<std::string> LevelCheck::Run() {
    keys_.clear();
    objects_ = 0;
    std::vector<std::string> problems;
    const std::vector<std::string> names = SceneNames(problems);
    scenes_ = names.size();
    for (const std::string& name : names) CheckScene(name, problems);
    // The levels share the player's save; any other scene plays on a save of its own, so its keys
    // need only be unique within it.
    std::set<std::string> levelFiles;
    for (std::size_t i = 0; i < levels_; ++i) levelFiles.insert(SceneFile(names[i]));
    std::map<std::string, const KeyUse*> firstLevelUse;
    // Both maps point into keys_, so nothing may be added to keys_ while they are in use.
    std::map<std::pair<std::string, std::string>, const KeyUse*> firstUseInFile;
    for (const KeyUse& use : keys_) {
        // emplace leaves an existing entry alone, so `first` is the earliest use of the key in
        // this file, or this very use. Only a use that is first in its file goes on to the map
        // shared by the levels. If level A uses a key at a1 and a2 and level B at b1, then a2 and
        // b1 are each reported once, both against a1.
        const KeyUse* first =
            firstUseInFile.emplace(std::pair(use.file, use.key), &use).first->second;
        if (first == &use && levelFiles.contains(use.file))
            first = firstLevelUse.emplace(use.key, &use).first->second;
        if (first != &use)
            problems.push_back(use.file + ": " + use.path + ": " + use.field + " \"" + use.key +
                               "\" is also used by " + first->file + ": " + first->path + " (" +
                               first->field + ")");
    }
    // A prefab fault shows in every scene that uses the prefab; it is one fault to mend.
    std::vector<std::string> once;
    std::set<std::string> seen;
    // The line is shortened before it is inserted, so lines that differ only in the prefix count
    // as one, and the first occurrence keeps its place.
    for (std::string& problem : problems)
        if (seen.insert(problem = Relative(std::move(problem))).second) once.push_back(problem);
    return once;
}

std::string LevelCheck::Summary() const {
    const auto count = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return count(scenes_, "scene") + " (" + std::to_string(levels_) + " in the build list), " +
           count(objects_, "object") + " and " + count(keys_.size(), "save key");
}

int LevelCheck::Main(const fs::path& assetDir, std::ostream& out, std::ostream& err) {
    std::error_code error;
    // The error_code form makes a path that cannot be examined count as no folder instead of
    // throwing.
    if (!fs::is_directory(assetDir, error)) {
        err << "island check: the asset folder " << assetDir.string() << " does not exist\n";
        return 2;
    }
    LevelCheck check(assetDir);
    const std::vector<std::string> problems = check.Run();
    for (const std::string& problem : problems) out << problem << "\n";
    if (problems.empty())
        out << "island check: " << check.Summary() << " in " << assetDir.string()
            << ": no problems\n";
    return problems.empty() ? 0 : 1;
}
