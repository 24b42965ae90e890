// One whole frame of the busiest level, logic and drawing, at the window's default size and at
// full phone resolution, through the GL renderer offscreen, waiting for the rasteriser to finish
// the frame. Counters: the renderer's own CPU time per frame up to its last GL call (on llvmpipe
// that includes the driver's vertex work on the same thread, which a GPU does itself), and the
// draw calls and triangles of a frame.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "app/Launch.h"
#include "economy/MainUpgradeContent.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"
#include "production/GetProductPoint.h"
#include "production/ProductionPoint.h"
#include "production/UnlockWorkerBox.h"

namespace {

// The level with the most on screen: the bigger island, with every point, station and worker open.
constexpr const char* kBusiestScene = "MarketScene";

const std::filesystem::path kAssetDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// Saves every station, slot, worker and island upgrade of the loaded level as bought, the way a
// player well into it has them (they take effect once the level loads again).
void BuyEverything(engine::World& world) {
    constexpr auto kEvenInactive = engine::World::FindInactive::Include;
    engine::PrefsStore& prefs = world.prefs();
    for (const ProductionPoint* station : world.FindComponents<ProductionPoint>(kEvenInactive)) prefs.SetInt(station->keystring, 1);
    for (const GetProductPoint* slot : world.FindComponents<GetProductPoint>(kEvenInactive))
        prefs.SetInt(slot->keystring, static_cast<int>(GPPStatus::Ready));
    for (const UnlockWorkerBox* crate : world.FindComponents<UnlockWorkerBox>(kEvenInactive))
        prefs.SetInt(crate->keystring, static_cast<int>(GPPStatus::Ready));
    for (const MainUpgradeContent* upgrade : world.FindComponents<MainUpgradeContent>(kEvenInactive)) prefs.SetInt(upgrade->keystring, 1);
}

std::unique_ptr<engine::World> BusyWorld() {
    LaunchOptions options;
    options.assetDir = kAssetDir;
    options.scene = kBusiestScene;
    options.seed = 7;
    auto world = Launch(options);
    if (!world) return nullptr;
    // The bootstrap hands over to the level on its first frames.
    for (int i = 0; i < 10 && world->scenes().activeSceneName() != kBusiestScene; ++i) world->Step(world->time().fixedStep());
    BuyEverything(*world);
    world->scenes().LoadNow(kBusiestScene);
    world->Advance(45.0);  // customers arrive and queue, workers carry
    return world;
}

// ISLAND_FRAME_DIR keeps the last frame drawn, to look at what was measured.
void KeepFrame(const engine::sdl::OffscreenTarget& target, const benchmark::State& state) {
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) /
                       ("busiest_" + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + ".png"));
}

void BM_FrameOfBusiestLevel(benchmark::State& state) {
    auto world = BusyWorld();
    if (!world) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::sdl::OffscreenTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::sdl::WorldRenderer renderer(target, kAssetDir);
    const double step = world->time().fixedStep();
    double drawing = 0;
    for (auto _ : state) {
        world->Step(step);
        renderer.Draw(*world);
        glFinish();
        drawing += renderer.stats().cpuSeconds;
    }
    state.counters["renderer_ms"] = 1e3 * drawing / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    KeepFrame(target, state);
}
BENCHMARK(BM_FrameOfBusiestLevel)->ArgNames({"w", "h"})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
