// How the game starts: the bootstrap scene, the saved game opened, perhaps a chosen scene.
#include "app/Launch.h"

#include <cstdio>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"

namespace {
// Starts the game by making a world from the options, test-reading the scenes it will need,
// attaching a prefs store and loading the bootstrap scene, which is the first name in the build
// list. A chosen scene is not loaded here; it is handed to the scene manager before the bootstrap
// scene loads. Each failure returns null, and the problems that reading or loading gives back go
// to stderr, one per line.
void PrintProblems(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "island: %s\n", p.c_str());
}
}  // namespace

std::unique_ptr<engine::World> Launch(const LaunchOptions& options) {
    engine::WorldSettings settings;
    settings.assetDir = options.assetDir;
    settings.seed = options.seed;
    settings.developerTools = options.debug;
    auto world = std::make_unique<engine::World>(settings);

    if (world->scenes().sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "island: the build list %s names no scene to start from\n",
                     (options.assetDir / "build.json").c_str());
        return nullptr;
    }
    const std::string bootstrap = world->scenes().buildList().front();
    // With no chosen scene the list holds the bootstrap twice, so it is merely read twice. The
    // data read is dropped; only whether there is any counts here.
    for (const std::string& scene : {bootstrap, options.scene.value_or(bootstrap)}) {
        engine::SceneReadResult read = engine::ReadScene(options.assetDir, scene);
        if (!read.data) {
            PrintProblems(read.problems);
            return nullptr;
        }
    }
    if (options.scene && *options.scene != bootstrap)
        world->scenes().SetLaunchScene(*options.scene);

    if (options.saveDir) {
        auto store = engine::SqlitePrefsStore::Open(*options.saveDir, world->log());
        if (store->heldElsewhere()) return nullptr;  // the store said which game holds the folder
        world->SetPrefs(std::move(store));
    } else {
        world->SetPrefs(std::make_unique<engine::MemoryPrefsStore>(world->log()));
    }
    // Loaded last, so that the launch scene and the prefs store are both in place before any
    // object of the scene exists.
    std::vector<std::string> problems = world->scenes().LoadNow(bootstrap);
    if (!problems.empty()) {
        PrintProblems(problems);
        return nullptr;
    }
    return world;
}
