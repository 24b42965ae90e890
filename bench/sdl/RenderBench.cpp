// One whole frame of the busiest level, logic and drawing, at the window's default size and at
// full phone resolution: through the GL renderer offscreen (waiting for the rasteriser to finish
// the frame) and, to compare, through the SDL software renderer. Counters: the renderer's own
// time per frame up to its last call (on llvmpipe that includes the driver's vertex work, which
// a GPU does itself), and the draw calls and triangles of a frame.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "bench/sdl/BusiestLevel.h"

#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/sdl/software/SoftwareTarget.h"
#include "engine/sdl/software/WorldRenderer.h"
#include "engine/world/World.h"

namespace {

const std::filesystem::path kAssetDir = bench_support::AssetDir();

using Clock = std::chrono::steady_clock;

// ISLAND_FRAME_DIR keeps the last frame drawn, to look at what was measured.
template <typename Target>
void KeepFrame(const Target& target, const char* renderer, const benchmark::State& state) {
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) / (std::string("busiest_") + renderer + "_" +
                                                     std::to_string(state.range(0)) + "x" +
                                                     std::to_string(state.range(1)) + ".png"));
}

void SetRendererTime(benchmark::State& state, Clock::duration drawing) {
    state.counters["renderer_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(drawing).count() / static_cast<double>(state.iterations()));
}

void BM_FrameOfBusiestLevel_Gl(benchmark::State& state) {
    auto world = bench_support::BusiestLevel();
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
    KeepFrame(target, "gl", state);
}
BENCHMARK(BM_FrameOfBusiestLevel_Gl)->ArgNames({"w", "h"})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_FrameOfBusiestLevel_Software(benchmark::State& state) {
    auto world = bench_support::BusiestLevel();
    if (!world) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::sdl::software::SoftwareTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::sdl::software::WorldRenderer renderer(target.renderer(), kAssetDir);
    const double step = world->time().fixedStep();
    Clock::duration drawing{};
    for (auto _ : state) {
        world->Step(step);
        const Clock::time_point start = Clock::now();
        renderer.Draw(*world);
        drawing += Clock::now() - start;
    }
    SetRendererTime(state, drawing);
    KeepFrame(target, "software", state);
}
BENCHMARK(BM_FrameOfBusiestLevel_Software)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
