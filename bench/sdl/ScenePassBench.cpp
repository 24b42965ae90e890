// The 3D scene pass over the busiest level: the time its Draw call takes (manual time: walking
// the scene, culling, batching, posing models and issuing its GL calls, plus the wait a software
// rasteriser makes it take before the lit pass reads the sun's shadow map), the calling thread's
// own CPU time within it (threadCpuMs: what the pass and the driver's front end cost, without
// that wait), the time until the rasteriser has drawn the pass (drawnMs), and the draw calls and
// triangles of a frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>

#include <GLES3/gl3.h>

#include "bench/sdl/BusiestLevel.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/ModelLibrary.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/ScenePass.h"
#include "engine/sdl/SceneTarget.h"
#include "engine/world/World.h"

namespace {

// The calling thread's own CPU time: the pass's work and the driver's share on this thread,
// without the time spent waiting for the rasteriser's threads.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_ScenePassOfBusiestLevel(benchmark::State& state) {
    auto world = bench_support::BusiestLevel();
    if (!world) {
        state.SkipWithError("the level did not start");
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    engine::sdl::OffscreenTarget target(width, height);
    world->Service<engine::Screen>().SetSize(width, height);
    engine::ModelLibrary models;
    engine::sdl::ScenePass pass(models);
    engine::sdl::SceneTarget scene;
    const double step = world->time().fixedStep();
    engine::sdl::FrameStats stats;
    // The first frames build the driver's shader variants, once per run; the loop measures the
    // frames after.
    for (int i = 0; i < 5; ++i) {
        world->Step(step);
        target.BeginFrame();
        pass.DrawShadowMap(*world, *engine::Camera::Main(*world), stats);
        scene.Begin({width, height});
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass.Draw(*world, scene, stats);
        target.EndFrame();
    }
    glFinish();
    double threadSeconds = 0, drawnSeconds = 0;
    for (auto _ : state) {
        world->Step(step);
        const engine::Camera* camera = engine::Camera::Main(*world);
        target.BeginFrame();
        stats = {};
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = ThreadSeconds();
        pass.DrawShadowMap(*world, *camera, stats);
        scene.Begin({width, height});
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass.Draw(*world, scene, stats);
        threadSeconds += ThreadSeconds() - threadStart;
        const auto end = std::chrono::steady_clock::now();
        // The rasteriser finishes outside the measured time, so no frame waits on the last one.
        glFinish();
        drawnSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        target.EndFrame();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["threadCpuMs"] = 1e3 * threadSeconds / static_cast<double>(state.iterations());
    state.counters["drawnMs"] = 1e3 * drawnSeconds / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_ScenePassOfBusiestLevel)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
