// Posing models for drawing: the renderer's share of a frame for every animated person on the
// busiest island.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Model.h"
#include "engine/render/ModelPoser.h"
#include "engine/world/World.h"
#include "tests/support/GlbBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

// A person of 12 parts whose two clips turn and move every part over 30 keys.
std::shared_ptr<const engine::ModelFile> Person(const testing_support::TempFolder& folder) {
    constexpr int kParts = 12;
    constexpr int kKeys = 30;
    testing_support::GlbBuilder builder;
    builder.AddNode("Body");
    // Parts 1 to 3 hang on the body (node 0), and later ones go in pairs on an earlier part: 4 and
    // 5 on 1, 6 and 7 on 2, 10 and 11 on 4. A parent's index is always lower than its child's, and
    // the longest chain is 10, 4, 1, 0.
    for (int i = 1; i < kParts; ++i)
        builder.AddNode("Part" + std::to_string(i), i < 4 ? 0 : (i - 4) / 2 + 1);
    for (const char* clip : {"walk", "carry-walk"}) {
        std::vector<testing_support::GlbBuilder::Channel> channels;
        for (int node = 0; node < kParts; ++node) {
            testing_support::GlbBuilder::Channel move{node, "translation"}, turn{node, "rotation"};
            for (int k = 0; k < kKeys; ++k) {
                // Keys run from 0 to 29/30 s, so the last turn is 2.9 radians and the last move
                // about 0.97 up.
                const float t = static_cast<float>(k) / kKeys;
                const glm::quat q = glm::angleAxis(t * 3.0f, glm::vec3(1, 0, 0));
                move.times.push_back(t);
                move.values.emplace_back(0, t, 0, 0);
                turn.times.push_back(t);
                // glTF stores a rotation as x, y, z, w, while glm's own constructor takes w first.
                turn.values.emplace_back(q.x, q.y, q.z, q.w);
            }
            channels.push_back(move);
            channels.push_back(turn);
        }
        builder.AddAnimation(clip, channels);
    }
    builder.Write(folder.path() / "Person.glb");
    std::string error;
    // A failed load gives null, which the benchmark checks before it poses anyone.
    return engine::ModelFile::Load(folder.path() / "Person.glb", error);
}

// 100 people, a quarter of them in a cross-fade, posed once each.
void BM_PoseHundredPeople(benchmark::State& state) {
    testing_support::TempFolder folder("bench-models");
    const auto file = Person(folder);
    if (!file) {
        state.SkipWithError("the person model did not load");
        return;
    }
    engine::World world;
    std::vector<engine::Model*> people;
    for (int i = 0; i < 100; ++i) {
        auto& model = world.CreateObject("Person").AddComponent<engine::Model>();
        // Each person starts 0.37 s further on than the one before, so they are not all posed at
        // the same keys.
        model.Advance("walk", 0.37f * static_cast<float>(i));
        // Changing clip right after "walk" begins the cross-fade. Nobody is advanced in the timed
        // loop, so these 25 people stay in mid-fade and every iteration does the same work.
        if (i % 4 == 0) model.Advance("carry-walk", 0.05f);
        people.push_back(&model);
    }
    engine::ModelPoser poser;
    // One matrix a node, allocated once and overwritten by each person in turn, which keeps this
    // allocation out of the timing.
    std::vector<glm::mat4> matrices(file->nodes().size());
    for (auto _ : state) {
        for (const engine::Model* model : people) poser.Pose(*file, *model, matrices);
        benchmark::DoNotOptimize(matrices.data());
    }
    // Counted in people, so the reported rate is people posed per second, not rounds of 100.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(people.size()));
}
BENCHMARK(BM_PoseHundredPeople)->Unit(benchmark::kMicrosecond);

}  // namespace
