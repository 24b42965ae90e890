// What ends a run of the game before its time: stop signals and levels that fail to load.
#include "app/RunEnd.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/world/World.h"

namespace {
// A signal handler gets only the signal number, so the world reaches it through this global; null
// means there is no run to stop.
std::atomic<engine::World*> signalledWorld{nullptr};

void RequestStop(int) {
    if (engine::World* world = signalledWorld.load()) world->RequestStop();
}
}  // namespace

RunEnd::RunEnd(engine::World& world) : world_(world) {
    // Set before the handlers are installed, so the first signal already finds its world.
    signalledWorld = &world;
    previousInt_ = std::signal(SIGINT, RequestStop);
    previousTerm_ = std::signal(SIGTERM, RequestStop);
}

RunEnd::~RunEnd() {
    // Handlers go back before the pointer is cleared. SIG_ERR means the earlier install failed and
    // is no handler, so the default is used.
    std::signal(SIGINT, previousInt_ == SIG_ERR ? SIG_DFL : previousInt_);
    std::signal(SIGTERM, previousTerm_ == SIG_ERR ? SIG_DFL : previousTerm_);
    signalledWorld = nullptr;
}

bool RunEnd::levelFailed() const { return !world_.scenes().loadFailure().empty(); }

bool RunEnd::Due() const { return world_.stopRequested() || levelFailed(); }

// A failed level wins over a stop request: it returns before Flush.
int RunEnd::Finish() {
    if (levelFailed()) {
        std::fprintf(
            stderr, "island: a level failed to load, so the game stopped; the save is as it was\n");
        if (world_.log().echoesToStderr()) return 2;  // the log has just printed why
        const std::string& failure = world_.scenes().loadFailure();
        std::size_t from = 0;
        while (from <= failure.size()) {
            // Each line of the failure gets its own prefix. At the last line find gives npos, min
            // clamps it to the size, and end + 1 then ends the loop.
            const std::size_t end = std::min(failure.find('\n', from), failure.size());
            std::fprintf(stderr, "island: %s\n", failure.substr(from, end - from).c_str());
            from = end + 1;
        }
        return 2;
    }
    world_.prefs().Flush();
    return 0;
}
