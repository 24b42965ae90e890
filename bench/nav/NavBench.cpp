// Navigation: 200 agents crossing a 40 x 40 m island with a few obstacles, each sent somewhere new
// as soon as it arrives. The world's frame with the Navigation service, next to the bare
// DetourCrowd update of an identical crowd, with low-quality avoidance and with none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <recastnavigation/DetourCrowd.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavFootprint.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/Navigation.h"
#include "engine/world/World.h"

namespace {

// Shared by both crowds, so that they have equally many agents, equal steps and an equal warm-up:
// 300 frames of 0.02 s, or 6 s of game time.
constexpr int kAgents = 200;
constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 300;

struct Box {
    glm::vec3 at, size;
};
// `at` is the centre and `size` the full extent: the third box covers x from -3 to 3, z from -1 to
// 1 and heights from 0 to 1, standing on the ground.
const Box kObstacles[] = {{{-10, 0.5f, -10}, {4, 1, 4}},
                          {{10, 0.5f, -8}, {3, 1, 6}},
                          {{0, 0.5f, 0}, {6, 1, 2}},
                          {{-8, 0.5f, 10}, {2, 1, 5}},
                          {{12, 0.5f, 12}, {4, 1, 4}}};

// Points anywhere on the island, the same sequence for every crowd.
class Destinations {
public:
    // The island reaches 20 m from its centre, so points keep half a metre from its edge, but they
    // can fall inside a rock. Braces evaluate left to right, so x is always drawn before z and the
    // sequence stays repeatable.
    glm::vec3 Next() {
        std::uniform_real_distribution<float> across(-19.5f, 19.5f);
        return {across(random_), 0, across(random_)};
    }

private:
    std::mt19937 random_{7};
};

// Being near is not enough: an agent that has a path must also have a velocity of exactly zero, so
// one still braking is not sent off early. A pending path never counts as arrived.
bool Arrived(const engine::NavAgent& agent) {
    const glm::vec3 v = agent.velocity();
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
           (!agent.hasPath() || glm::dot(v, v) == 0.0f);
}

// Sends its agent somewhere new whenever it has arrived.
class Wanderer : public engine::Behaviour {
    ENGINE_CLASS(Wanderer);

public:
    // Not owned, and shared by all the wanderers of a world, which draw from one sequence in the
    // order they arrive. It must be set before the first frame.
    Destinations* destinations = nullptr;

private:
    void EachFrame() override {
        if (Arrived(*agent_)) agent_->SetDestination(destinations->Next());
    }
    // The NavAgent has to be on the object before this component, as NavWorld adds them; EachFrame
    // uses the pointer kept here.
    void OnCreate() override { agent_ = GetComponent<engine::NavAgent>(); }
    engine::NavAgent* agent_ = nullptr;
};
ENGINE_REFLECT(Wanderer) {}

engine::WorldSettings Quiet() {
    engine::WorldSettings s;
    s.seed = 1;
    return s;
}

void BuildIsland(engine::World& world) {
    world.CreateObject("Island").AddComponent<engine::NavArea>().size = {40, 40};
    for (const Box& box : kObstacles) {
        auto& rock = world.CreateObject("Rock");
        rock.transform().SetPosition(box.at);
        rock.AddComponent<engine::NavObstacle>().size = box.size;
    }
}

// Both crowds take their settings from here, so they differ from the defaults, and between the
// benchmark's two arguments, in avoidance alone.
engine::NavSettings SettingsWith(engine::NavAvoidance avoidance) {
    engine::NavSettings settings;
    settings.avoidance = avoidance;
    return settings;
}

// The island, 200 wandering agents and the Navigation service, walked into a steady state.
struct NavWorld {
    explicit NavWorld(engine::NavAvoidance avoidance) {
        world.log().SetEchoToStderr(false);
        world.Service<engine::Navigation>().SetSettings(SettingsWith(avoidance));
        BuildIsland(world);
        Destinations starts;
        for (int i = 0; i < kAgents; ++i) {
            auto& walker = world.CreateObject("Walker");
            walker.transform().SetPosition(starts.Next());
            walker.AddComponent<engine::NavAgent>();
            walker.AddComponent<Wanderer>().destinations = &destinations;
        }
        // At the start nobody has a destination yet; the warm-up gets the agents under way before
        // anything is timed.
        for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kStep);
    }
    engine::World world{Quiet()};
    Destinations destinations;
};

// The same island and agents in a NavCrowd of their own, driven with nothing but DetourCrowd.
struct BareCrowd {
    explicit BareCrowd(engine::NavAvoidance avoidance) {
        // Needed only to place the boxes and read their outlines back; it is gone when the
        // constructor ends, and the crowd runs on the mesh alone.
        engine::World island{Quiet()};
        BuildIsland(island);
        std::vector<engine::NavOutline> walkable, obstacles;
        for (engine::GameObject* object : island.roots()) {
            const engine::Transform& t = object->transform();
            if (auto* area = object->GetComponent<engine::NavArea>())
                walkable.push_back({engine::NavFootprint::Box(t, area->size)});
            if (auto* rock = object->GetComponent<engine::NavObstacle>())
                obstacles.push_back({engine::NavFootprint::Box(t, {rock->size.x, rock->size.z}),
                                     t.position().y - rock->size.y / 2,
                                     t.position().y + rock->size.y / 2});
        }
        const engine::NavSettings settings = SettingsWith(avoidance);
        // The mesh is declared before the crowd built on it, so it is also destroyed after it.
        mesh = engine::NavMeshBuilder::Build(walkable, obstacles, settings).mesh;
        crowd = std::make_unique<engine::NavCrowd>(*mesh, 256, settings);
        Destinations starts;
        for (int i = 0; i < kAgents; ++i)
            crowd->Add(*crowd->Nearest(starts.Next()), engine::NavAgentParams{});
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    // Does by hand what Wanderer does in the world: picks out the agents that have arrived, gives
    // them new targets, then updates the crowd. The loop index serves as the agent's index in the
    // crowd.
    void Frame() {
        for (int i = 0; i < kAgents; ++i) {
            const engine::NavTarget target = crowd->Target(i);
            // Stalled short of an end at the mesh's edge counts too: avoidance keeps agents off
            // walls.
            const float left = crowd->EndInSight(i) ? crowd->CornerDistance(i) : 1e9f;
            // Within 0.05 m counts as arrived at any speed; within 0.6 m only when slower than 0.1
            // m/s. At 0.4 m, an agent doing 0.05 m/s is sent on and one doing 1 m/s is left to
            // walk. While the end is out of sight `left` is 1e9, so neither test passes.
            const bool arrived =
                target == engine::NavTarget::Valid &&
                (left <= 0.05f || (left < 0.6f && glm::length(crowd->Velocity(i)) < 0.1f));
            // None is an agent without a target, as after Add. A request still being worked out is
            // neither None nor Valid, so it is not replaced. Nearest moves the drawn point onto
            // the mesh, since it may lie in a rock.
            if (target == engine::NavTarget::None || arrived)
                crowd->RequestMove(i, *crowd->Nearest(destinations.Next()));
        }
        crowd->raw().update(kStep, nullptr);
    }
    engine::NavMeshPtr mesh;
    std::unique_ptr<engine::NavCrowd> crowd;
    Destinations destinations;
};

engine::NavAvoidance AvoidanceArg(const benchmark::State& state) {
    return state.range(0) ? engine::NavAvoidance::Low : engine::NavAvoidance::None;
}

void BM_NavWorldFrame(benchmark::State& state) {
    NavWorld nav(AvoidanceArg(state));
    for (auto _ : state) nav.world.Step(kStep);
    state.SetLabel(state.range(0) ? "low-quality avoidance" : "no avoidance");
}
BENCHMARK(BM_NavWorldFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareCrowdUpdate(benchmark::State& state) {
    BareCrowd bare(AvoidanceArg(state));
    for (auto _ : state) bare.Frame();
    state.SetLabel(state.range(0) ? "low-quality avoidance" : "no avoidance");
}
BENCHMARK(BM_BareCrowdUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Both crowds stepped in turn in one loop, so that the ratio compares like with like.
void BM_NavLayerOverBareCrowd(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Both are built and warmed up before the loop, outside the measured time.
    NavWorld nav(AvoidanceArg(state));
    BareCrowd bare(AvoidanceArg(state));
    Clock::duration inWorld{}, inBare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        nav.world.Step(kStep);
        const auto t1 = Clock::now();
        bare.Frame();
        // The one reading `t1` ends the world's share and starts the bare crowd's, and the clock
        // is read again before either sum is updated. Alternating every frame lets a slow spell of
        // the machine fall on both.
        inBare += Clock::now() - t1;
        inWorld += t1 - t0;
    }
    const double frames = static_cast<double>(state.iterations());
    const double worldMs = std::chrono::duration<double, std::milli>(inWorld).count() / frames;
    const double bareMs = std::chrono::duration<double, std::milli>(inBare).count() / frames;
    state.counters["world_ms"] = worldMs;
    state.counters["bare_ms"] = bareMs;
    // Above 1 is what the world and the Navigation service add: 1.5 ms against 1.0 ms gives 1.5,
    // half as much again.
    state.counters["ratio"] = worldMs / bareMs;
    state.SetLabel(state.range(0) ? "low-quality avoidance" : "no avoidance");
}
BENCHMARK(BM_NavLayerOverBareCrowd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild(benchmark::State& state) {
    engine::World world(Quiet());
    world.log().SetEchoToStderr(false);
    BuildIsland(world);
    auto& nav = world.Service<engine::Navigation>();
    // No agents and no Step here: each iteration is one direct build of the same island, so the
    // polygon count read afterwards describes them all.
    for (auto _ : state) nav.Build();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
