// One whole frame of the busiest level, logic and drawing, at the window's default size and at
// full phone resolution, through the GL renderer offscreen, waiting for the rasteriser to finish
// the frame. Counters: the renderer's CPU time per frame up to its last GL call (renderer_ms; on
// llvmpipe that includes the driver's vertex work on the same thread, which a GPU does itself),
// the part of it inside the calls that draw, clear or copy (in_draw_calls_ms, where llvmpipe does
// that work), the rest, the renderer's own share (own_share_ms), every thread's CPU time per frame
// (all_threads_cpu_ms, the rasteriser's included), and the draw calls and triangles of a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <GLES3/gl3.h>

#include "bench/sdl/BusiestLevel.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

namespace {

const std::filesystem::path kAssetDir = bench_support::AssetDir();
constexpr int kWarmUpFrames = 5;

// Every thread's CPU time, the rasteriser's included: what a frame costs the machine, which a busy
// machine's wall clock hides.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// ISLAND_FRAME_DIR keeps the last frame drawn, to look at what was measured.
void KeepFrame(const engine::sdl::OffscreenTarget& target, const benchmark::State& state) {
    if (const char* dir = std::getenv("ISLAND_FRAME_DIR"))
        target.SavePng(std::filesystem::path(dir) /
                       ("busiest_" + std::to_string(state.range(0)) + "x" +
                        std::to_string(state.range(1)) + ".png"));
}

void BM_FrameOfBusiestLevel(benchmark::State& state) {
    auto world = bench_support::BusiestLevel();
    if (!world) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::sdl::OffscreenTarget target(static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)));
    engine::sdl::WorldRenderer renderer(target, kAssetDir);
    const double step = world->time().fixedStep();
    // The first frames build the driver's shader variants, once per run; the loop measures the
    // frames after.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        world->Step(step);
        renderer.Draw(*world);
    }
    glFinish();
    double drawing = 0, inDraws = 0;
    const double processStart = ProcessCpuSeconds();
    for (auto _ : state) {
        world->Step(step);
        renderer.Draw(*world);
        glFinish();
        drawing += renderer.stats().cpuSeconds;
        inDraws += renderer.stats().inDrawSeconds;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = 1e3 * drawing / frames;
    state.counters["in_draw_calls_ms"] = 1e3 * inDraws / frames;
    state.counters["own_share_ms"] = 1e3 * (drawing - inDraws) / frames;
    state.counters["all_threads_cpu_ms"] = 1e3 * (ProcessCpuSeconds() - processStart) / frames;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    KeepFrame(target, state);
}
BENCHMARK(BM_FrameOfBusiestLevel)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
