#include "app/HeadlessRun.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"

namespace {
std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

void PrintProblems(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "island: %s\n", p.c_str());
}
}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    engine::WorldSettings settings;
    settings.assetDir = options.assetDir;
    settings.seed = options.seed;
    engine::World world(settings);

    if (world.scenes().sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "island: the build list %s names no scene to start from\n",
                     (options.assetDir / "build.json").c_str());
        return 2;
    }
    // The game always starts from its bootstrap scene; a chosen scene replaces the saved level.
    const std::string bootstrap = world.scenes().buildList().front();
    // Check the scenes before the save is opened, so a bad start leaves the saved state untouched.
    for (const std::string& scene : {bootstrap, options.scene.value_or(bootstrap)}) {
        engine::SceneReadResult read = engine::ReadScene(options.assetDir, scene);
        if (!read.data) {
            PrintProblems(read.problems);
            return 2;
        }
    }
    if (options.scene && *options.scene != bootstrap) world.scenes().SetLaunchScene(*options.scene);

    world.SetPrefs(engine::SqlitePrefsStore::Open(options.saveDir, world.log()));
    std::vector<std::string> problems = world.scenes().LoadNow(bootstrap);
    if (!problems.empty()) {
        PrintProblems(problems);
        return 2;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const double step = world.time().fixedStep();
    const auto frames = static_cast<long long>(options.seconds / step + 0.5);
    for (long long i = 0; i < frames && !stopRequested; ++i) world.Step(step);
    world.FlushPrefs();
    return 0;
}
