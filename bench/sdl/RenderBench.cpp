// One whole frame of the busiest level, logic and drawing, through the software renderer, at the
// window's default size and at full phone resolution.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Launch.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

namespace {

// The level with the most on screen.
constexpr const char* kBusiestScene = "tests/LoopIsland";

const std::filesystem::path kAssetDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// Opens every station, slot and helper the level saves, the way a player well into it has them.
void UnlockEverything(engine::World& world) {
    for (const char* station : {"Coconut", "Fish"}) {
        const std::string key = std::string("LoopIsland_") + station;
        world.prefs().SetInt(key, 1);
        for (int slot = 1; slot <= 4; ++slot) world.prefs().SetInt(key + "_Slot" + std::to_string(slot), 1);
    }
}

std::unique_ptr<engine::World> BusyWorld() {
    LaunchOptions options;
    options.assetDir = kAssetDir;
    options.scene = kBusiestScene;
    options.seed = 7;
    auto world = Launch(options);
    if (!world) return nullptr;
    UnlockEverything(*world);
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
    engine::sdl::OffscreenTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::sdl::WorldRenderer renderer(target.renderer(), kAssetDir);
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
