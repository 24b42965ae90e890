// Ray casts against a crowded island: 1,000 box colliders scattered over 40 x 40 world units,
// cast through screen points of a camera looking down at the island, as a tap would be.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"

namespace {

constexpr int kBoxes = 1000;
constexpr float kIslandSize = 40.0f;

engine::WorldSettings Quiet() {
    engine::WorldSettings s;
    s.seed = 7;
    return s;
}

// Boxes of 0.5 to 2 units, turned at random, under one island object; most stand on the ground,
// some are stacked.
std::vector<engine::GameObject*> ScatterBoxes(engine::World& world) {
    engine::Transform& island = world.CreateObject("Island").transform();
    engine::Random& random = world.random();
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        engine::GameObject& object = world.CreateObject("Box", &island);
        const float half = kIslandSize / 2;
        object.transform().SetLocalPosition(
            {random.Range(-half, half), random.Range(0.0f, 1.5f), random.Range(-half, half)});
        object.transform().SetLocalEulerAngles({0, random.Range(0.0f, 360.0f), 0});
        object.AddComponent<engine::BoxCollider>().size = {
            random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)};
        boxes.push_back(&object);
    }
    return boxes;
}

// Rays through a grid of screen points of a perspective camera above the island's south shore.
std::vector<engine::Ray> TapRays(engine::World& world) {
    engine::GameObject& rig = world.CreateObject("Main Camera");
    rig.transform().SetPosition({0, 25, -30});
    rig.transform().LookAt({0, 0, 0});
    const engine::Camera& camera = rig.AddComponent<engine::Camera>();
    std::vector<engine::Ray> rays;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            rays.push_back(camera.ScreenPointToRay({135.0f * x + 67, 240.0f * y + 120}));
    return rays;
}

// The steady case: nothing moved since the last cast.
void BM_RaycastThousandBoxes(benchmark::State& state) {
    engine::World world(Quiet());
    ScatterBoxes(world);
    const std::vector<engine::Ray> rays = TapRays(world);
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto hit = physics.Raycast(rays[next]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        next = (next + 1) % rays.size();
    }
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastThousandBoxes)->Unit(benchmark::kMicrosecond);

// The worst case: every box moved since the last cast, so every cached box is rebuilt.
void BM_RaycastAfterEveryBoxMoved(benchmark::State& state) {
    engine::World world(Quiet());
    const std::vector<engine::GameObject*> boxes = ScatterBoxes(world);
    const std::vector<engine::Ray> rays = TapRays(world);
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    std::size_t next = 0;
    float nudge = 0.001f;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::GameObject* box : boxes)
            box->transform().SetLocalPosition(box->transform().localPosition() + nudge);
        nudge = -nudge;
        state.ResumeTiming();
        benchmark::DoNotOptimize(physics.Raycast(rays[next]));
        next = (next + 1) % rays.size();
    }
}
BENCHMARK(BM_RaycastAfterEveryBoxMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
