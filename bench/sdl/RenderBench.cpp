// One whole frame of the busiest level, logic and drawing, through the software renderer, at the
// window's default size and at full phone resolution.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/sdl/BusiestLevel.h"

#include "engine/sdl/software/SoftwareTarget.h"
#include "engine/sdl/software/WorldRenderer.h"
#include "engine/world/World.h"

namespace {

const std::filesystem::path kAssetDir = bench_support::AssetDir();

void BM_FrameOfBusiestLevel(benchmark::State& state) {
    auto world = bench_support::BusiestLevel();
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
