// The engine's hot paths: resuming routines, a frame of many behaviours, cloning a template.
#include <benchmark/benchmark.h>

#include "engine/world/World.h"

namespace {

class Waiter : public engine::Behaviour {
    ENGINE_CLASS(Waiter);

public:
    int frames = 0;
    engine::Routine WaitForever() { co_await engine::Seconds{1e9}; }
    engine::Routine EveryFrame() {
        for (;;) co_await engine::NextFrame{};
    }

private:
    void EachFrame() override { ++frames; }
};
ENGINE_REFLECT(Waiter) { r.Field("frames", &Waiter::frames); }

class Pointer : public engine::Behaviour {
    ENGINE_CLASS(Pointer);

public:
    engine::Ref<engine::GameObject> target;
    float speed = 1;
};
ENGINE_REFLECT(Pointer) { r.Field("target", &Pointer::target).Field("speed", &Pointer::speed); }

engine::WorldSettings Quiet() {
    engine::WorldSettings s;
    s.seed = 1;
    return s;
}

// One routine resumed once per frame: the cost of one resume is the frame's routine step divided
// by the number of routines.
void BM_RoutineResume(benchmark::State& state) {
    engine::World world(Quiet());
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        auto& w = world.CreateObject("W").AddComponent<Waiter>();
        w.StartRoutine(w.EveryFrame());
    }
    for (auto _ : state)
        world.scheduler().ResumeFrame(world.time().time(), world.time().realtimeSinceStartup());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// A whole frame with 10,000 behaviours, each with an each-frame hook and a waiting routine.
void BM_FrameTenThousandBehaviours(benchmark::State& state) {
    engine::World world(Quiet());
    for (int i = 0; i < 10000; ++i) {
        auto& w = world.CreateObject("W").AddComponent<Waiter>();
        w.StartRoutine(w.WaitForever());
    }
    world.Step(0.02);
    for (auto _ : state) world.Step(0.02);
}
BENCHMARK(BM_FrameTenThousandBehaviours)->Unit(benchmark::kMicrosecond);

// Instantiate of a 20-object template carrying 10 behaviours, one of them pointing inside it.
void BM_Instantiate(benchmark::State& state) {
    engine::World world(Quiet());
    auto& root = world.CreateObject("Template");
    root.SetActive(false);
    engine::Transform* parent = &root.transform();
    for (int i = 1; i < 20; ++i) {
        auto& child = world.CreateObject("Part", parent);
        if (i % 2 == 0) child.AddComponent<Pointer>().target = &root;
        if (i % 5 == 0) parent = &child.transform();
    }
    root.AddComponent<Waiter>();
    int made = 0;
    for (auto _ : state) {
        engine::GameObject& clone = world.Instantiate(root);
        benchmark::DoNotOptimize(&clone);
        world.Destroy(clone);
        if (++made % 256 == 0) {
            state.PauseTiming();
            world.Step(0.02);  // frees the clones
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
