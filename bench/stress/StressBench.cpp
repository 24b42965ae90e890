// One frame of game logic (no rendering) on each stress island, at 60 frames per game second.
// Every benchmark plays the same stretch of game each run: a fixed number of frames after the
// same setup, so runs compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/stress/StressShop.h"
#include "island/PlayerControl.h"

namespace {

// This file lives in bench/stress/ of the checkout; the assets are two folders up.
std::filesystem::path AssetDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

constexpr int kMeasuredFrames = 600;  // ten game seconds

void ReportShop(benchmark::State& state, StressShop& s) {
    state.counters["customers"] = static_cast<double>(s.shop().customerList.size());
    state.counters["tasks"] = static_cast<double>(s.shop().tasks.size());
    state.counters["workers"] =
        static_cast<double>(s.world().FindComponents<PlayerControl>().size());
    state.counters["faults"] = static_cast<double>(s.world().faults().size());
}

void MeasureFrames(benchmark::State& state, StressShop& s) {
    if (!s.started()) {
        state.SkipWithError("the stress island did not start");
        return;
    }
    // The mean hides the frames where everything happens at once; the slowest one is reported too.
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.Step();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["slowest_frame_ms"] = slowest;
    ReportShop(state, s);
}

// 200 customers walking in at once to a 20 x 10 grid of points, then waiting for 10 workers.
void BM_StressCrowdFrame(benchmark::State& state) {
    StressShop s(AssetDir(), "StressCrowd");
    if (s.started()) s.FillEveryPoint();
    MeasureFrames(state, s);
}
BENCHMARK(BM_StressCrowdFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// 50 workers competing for 32 slots, measured once the board is busy.
void BM_StressWorkersFrame(benchmark::State& state) {
    StressShop s(AssetDir(), "StressWorkers");
    if (s.started()) {
        s.FillEveryPoint();
        s.Play(10);
    }
    MeasureFrames(state, s);
}
BENCHMARK(BM_StressWorkersFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// A customer owing `units`, measured from the moment its order is on the board.
void MeasureHugeOrder(benchmark::State& state, const char* scene, int units) {
    StressShop s(AssetDir(), scene);
    if (s.started()) {
        s.FillEveryPoint();
        if (!s.OrderFromFirstCustomer(units) ||
            !s.PlayUntilBoardHolds(static_cast<std::size_t>(units), 60)) {
            state.SkipWithError("the huge order never reached the board");
            return;
        }
    }
    MeasureFrames(state, s);
}

void BM_StressBigOrderFrame(benchmark::State& state) {
    MeasureHugeOrder(state, "StressBigOrder", 10000);
}
BENCHMARK(BM_StressBigOrderFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

void BM_StressBoardFrame(benchmark::State& state) {
    MeasureHugeOrder(state, "StressBoard", 100000);
}
BENCHMARK(BM_StressBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

}  // namespace
