// The UI hit test that every world tap asks first, over a HUD-sized canvas of 500 elements.
// Budget: 10 microseconds per query.
#include <benchmark/benchmark.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/World.h"

namespace {

engine::WorldSettings Quiet() {
    engine::WorldSettings s;
    s.seed = 1;
    return s;
}

// Builds one image element under `parent` and returns its rect, so a caller can hang further
// elements below it. Both the panels and their buttons come from here, which is why each of them
// carries an Image.
engine::RectTransform& AddElement(engine::World& world, engine::Transform& parent, glm::vec2 at,
                                  glm::vec2 size) {
    engine::GameObject& object = world.CreateObject("Element", &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    object.AddComponent<engine::Image>();
    return rect;
}

// 50 panels of 9 buttons each: 500 images, all raycast targets, laid out over the lower part of
// the screen (nothing covers the top-left corner); the first `labels` buttons carry a text label
// that takes no hits.
void BuildHud(engine::World& world, int labels) {
    engine::GameObject& canvas = world.CreateObject("Hud");
    canvas.AddComponent<engine::Canvas>();
    // Ten columns and five rows: panel 23 is column 3, row 2, at (-130, -500). The 80 x 140 panels
    // sit 90 and 150 units apart, so neighbours keep a 10-unit gap and never overlap.
    for (int p = 0; p < 50; ++p) {
        const float column = static_cast<float>(p % 10), row = static_cast<float>(p / 10);
        engine::RectTransform& panel =
            AddElement(world, canvas.transform(),
                       {-400.0f + 90.0f * column, -800.0f + 150.0f * row}, {80, 140});
        for (int b = 0; b < 9; ++b) {
            // Button centres run from -60 to 60 in steps of 15. At 12 high they leave 3 units
            // between them and stay inside the panel's 140.
            const glm::vec2 slot(0, -60.0f + 15.0f * static_cast<float>(b));
            engine::RectTransform& button = AddElement(world, panel.transform(), slot, {70, 12});
            // Skips only the label, not the button: the image count stays at 500 whatever `labels`
            // is, so runs with different arguments differ by their labels alone.
            if (labels <= 0) continue;
            engine::GameObject& label = world.CreateObject("Label", &button.transform());
            label.AddComponent<engine::RectTransform>().anchorMax = {1, 1};
            label.AddComponent<engine::Text>().text = "Buy";
            --labels;
        }
    }
}

void BM_IsOverUiMiss(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHud(world, static_cast<int>(state.range(0)));
    auto& events = world.Service<engine::UiEventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.IsOverUi({10, 1900}));
    state.counters["elements"] = static_cast<double>(events.elementCount());
}
// 0 builds no labels and 450 gives all 50 x 9 buttons one, so the pair shows what elements that
// take no hits add to a query.
BENCHMARK(BM_IsOverUiMiss)->Arg(0)->Arg(450)->Unit(benchmark::kMicrosecond);

void BM_IsOverUiHitLastRow(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHud(world, static_cast<int>(state.range(0)));
    auto& events = world.Service<engine::UiEventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.IsOverUi({900, 760}));
}
BENCHMARK(BM_IsOverUiHitLastRow)->Arg(0)->Arg(450)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllOverAButton(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHud(world, static_cast<int>(state.range(0)));
    auto& events = world.Service<engine::UiEventSystem>();
    // If the canvas is centred on a 1080 x 1920 screen at one unit per pixel, this point is (-400,
    // -800), the centre of the first panel and of its fifth button, so the result has to gather a
    // button and the panel beneath it.
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({140, 160}));
}
BENCHMARK(BM_RaycastAllOverAButton)->Arg(0)->Arg(450)->Unit(benchmark::kMicrosecond);

}  // namespace
