// Frames while the save is written to a slow disk: every sync SQLite makes takes 20 ms (a busy
// phone's flash). The game changes a key every frame and flushes every tenth; the slowest frame
// is what a player would feel. Arg 0: the flush as the game does it (handed to the store's writer
// thread); arg 1: the same flush waited for on the game's thread, to show what that costs.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/world/World.h"

namespace {

constexpr const char* kSlowVfs = "island-slow-sync";
constexpr auto kSyncTime = std::chrono::milliseconds(20);

// The default VFS, with the sync of every file made slow. It hands out more than one table of
// file methods (the database and its journals get different ones): each gets a slow copy.
struct SlowTable {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods slow{};
};
std::mutex tablesMutex;
std::vector<std::unique_ptr<SlowTable>> tables;

int SlowSync(sqlite3_file* file, int flags);

const sqlite3_io_methods* SlowCopyOf(const sqlite3_io_methods* real) {
    std::lock_guard lock(tablesMutex);
    for (const auto& table : tables)
        if (table->real == real || &table->slow == real) return &table->slow;
    auto table = std::make_unique<SlowTable>();
    table->real = real;
    table->slow = *real;
    table->slow.xSync = SlowSync;
    tables.push_back(std::move(table));
    return &tables.back()->slow;
}

int SlowSync(sqlite3_file* file, int flags) {
    std::this_thread::sleep_for(kSyncTime);
    const sqlite3_io_methods* real = nullptr;
    {
        std::lock_guard lock(tablesMutex);
        for (const auto& table : tables)
            if (&table->slow == file->pMethods) real = table->real;
    }
    return real->xSync(file, flags);
}

int OpenSlow(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
             int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) file->pMethods = SlowCopyOf(file->pMethods);
    return rc;
}

void RegisterSlowVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *real;
        copy.zName = kSlowVfs;
        copy.pAppData = real;
        copy.xOpen = OpenSlow;
        copy.pNext = nullptr;
        return copy;
    }();
    static const int registered = sqlite3_vfs_register(&vfs, 0);
    (void)registered;
}

void BM_FrameWhileSavingToASlowDisk(benchmark::State& state) {
    const bool waitOnGameThread = state.range(0) == 1;
    RegisterSlowVfs();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("island-bench-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    double slowest = 0;
    {
        engine::World world;
        world.SetPrefs(engine::SqlitePrefsStore::Open(dir, world.log(), kSlowVfs));
        int frame = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            world.prefs().SetInt("coins", frame);
            world.prefs().SetString("note" + std::to_string(frame % 50), std::string(200, 'x'));
            world.Step(1.0 / 60.0);
            if (++frame % 10 == 0) {
                if (waitOnGameThread) world.prefs().Flush();
                else world.FlushPrefs();
            }
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        }
        world.prefs().Flush();  // quitting waits for the last flush, outside the frames
    }
    std::filesystem::remove_all(dir);
    state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_FrameWhileSavingToASlowDisk)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
