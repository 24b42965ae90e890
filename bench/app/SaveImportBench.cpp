// `island save import` of a large export: the file read and checked, then written as the whole
// store in one transaction. Its cost grows with the number of keys, once per key.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SaveCommands.h"
#include "app/SaveExport.h"

namespace {

namespace fs = std::filesystem;

void BM_SaveImport(benchmark::State& state) {
    const fs::path root =
        fs::temp_directory_path() / ("island-import-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    engine::PrefsStore::Values values;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        values.emplace("Key_" + std::to_string(i), static_cast<std::int32_t>(i));
    std::ofstream(root / "export.json") << FormatSaveExport(values);
    int run = 0;
    for (auto _ : state) {
        const fs::path saveDir = root / ("save" + std::to_string(run++));
        std::istringstream in;
        std::ostringstream out, err;
        if (SaveCommands(saveDir, in, out, err).Import(root / "export.json") != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    fs::remove_all(root);
}
BENCHMARK(BM_SaveImport)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
