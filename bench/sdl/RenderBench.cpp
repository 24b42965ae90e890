// One whole frame of the busiest level, logic and drawing, through the software renderer, at the
// window's default size and at full phone resolution.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Launch.h"
#include "economy/MainUpgradeContent.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/software/SoftwareTarget.h"
#include "engine/sdl/software/WorldRenderer.h"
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

void BM_FrameOfBusiestLevel(benchmark::State& state) {
    auto world = BusyWorld();
    if (!world) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::sdl::software::SoftwareTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::sdl::software::WorldRenderer renderer(target.renderer(), kAssetDir);
    const double step = world->time().fixedStep();
    for (auto _ : state) {
        world->Step(step);
        renderer.Draw(*world);
    }
    // ISLAND_FRAME_DIR keeps the last frame drawn, to look at what was measured.
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) /
                       ("busiest_" + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + ".png"));
}
BENCHMARK(BM_FrameOfBusiestLevel)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
