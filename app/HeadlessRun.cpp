#include "app/HeadlessRun.h"

#include <atomic>
#include <csignal>

#include "app/Launch.h"
#include "engine/world/World.h"

namespace {
std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }
}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    std::unique_ptr<engine::World> world =
        Launch({options.assetDir, options.saveDir, options.scene, options.seed});
    if (!world) return 2;

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const double step = world->time().fixedStep();
    const auto frames = static_cast<long long>(options.seconds / step + 0.5);
    for (long long i = 0; i < frames && !stopRequested; ++i) world->Step(step);
    world->FlushPrefs();
    return 0;
}
