// The save survives its writer being killed at any moment: a child process runs a known sequence
// of sets, deletes and flushes, reporting each finished flush through a pipe, and is killed with
// SIGKILL at a random point. The store must then open cleanly and hold exactly the values of a
// flushed point of the sequence at or after the last one reported.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Values = PrefsStore::Values;

constexpr int kRounds = 200;
constexpr int kFlushesPerRound = 12;
constexpr int kKeys = 16;

// The changes before flush `step` of `round`: a few sets of every type and deletes, now and then
// a delete-all, and strings long enough to spill over database pages. They depend only on
// (round, step), so the test can replay them on any starting values.
void ApplyStep(PrefsStore& store, int round, int step) {
    std::mt19937 random(static_cast<std::uint32_t>(round * 1000 + step));
    if (random() % 16 == 0) store.DeleteAll();
    for (int changes = 1 + static_cast<int>(random() % 4); changes > 0; --changes) {
        const std::string key = "key" + std::to_string(random() % kKeys);
        switch (random() % 4) {
            case 0: store.SetInt(key, static_cast<std::int32_t>(random())); break;
            case 1: store.SetFloat(key, static_cast<float>(random() % 100000) / 7.0f); break;
            case 2:
                store.SetString(key,
                                std::string(random() % 6000, static_cast<char>('a' + step % 26)));
                break;
            default: store.DeleteKey(key); break;
        }
    }
}

// The values after each flush of a round that started from `start`: entry s is the values after
// flush s, entry 0 of the result is `start` itself (before any flush).
std::vector<Values> ExpectedPoints(const Values& start, int round) {
    Log quiet;
    quiet.SetEchoToStderr(false);
    MemoryPrefsStore model(quiet, start);
    std::vector<Values> points{model.values()};
    for (int step = 0; step < kFlushesPerRound; ++step) {
        ApplyStep(model, round, step);
        points.push_back(model.values());
    }
    return points;
}

// Runs in the child: never returns. Exit codes other than 0 tell the parent what went wrong.
[[noreturn]] void RunWriter(const fs::path& dir, int round, int ackPipe) {
    Log quiet;
    quiet.SetEchoToStderr(false);
    auto store = SqlitePrefsStore::Open(dir, quiet);
    if (!store->persistent()) _exit(2);
    for (int step = 0; step < kFlushesPerRound; ++step) {
        ApplyStep(*store, round, step);
        if (!store->Flush()) _exit(3);
        const int flushed = step + 1;
        if (write(ackPipe, &flushed, sizeof flushed) != sizeof flushed) _exit(4);
    }
    _exit(0);
}

struct WriterOutcome {
    int lastAcknowledged = 0;  // flushes the writer reported done
    bool killed = false;
    int exitCode = 0;
};

// Starts the writer, lets it report `waitFor` flushes, spins a little more so the kill lands at
// varying points inside the next flush, kills it and reads whatever reports it still made.
WriterOutcome RunAndKill(const fs::path& dir, int round, int waitFor, std::uint32_t spin) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, false, -1};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunWriter(dir, round, fds[1]);
    }
    close(fds[1]);
    WriterOutcome outcome;
    int flushed = 0;
    while (outcome.lastAcknowledged < waitFor &&
           read(fds[0], &flushed, sizeof flushed) == sizeof flushed)
        outcome.lastAcknowledged = flushed;
    volatile std::uint32_t spun = 0;
    while (spun < spin) spun = spun + 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &flushed, sizeof flushed) == sizeof flushed)
        outcome.lastAcknowledged = flushed;
    close(fds[0]);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::optional<int> MatchingPoint(const std::vector<Values>& points, const Values& found, int from) {
    for (int point = from; point < static_cast<int>(points.size()) && point <= from + 1; ++point)
        if (points[static_cast<std::size_t>(point)] == found) return point;
    return std::nullopt;
}

TEST(PrefsCrashTest, KilledWriterLeavesAFlushedPointAtOrAfterTheLastAcknowledged) {
    PrefsTempDir dir;
    std::mt19937 random(20261223);
    Values start;
    int killedMidway = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int waitFor = static_cast<int>(random() % (kFlushesPerRound + 1));
        const WriterOutcome writer = RunAndKill(dir.path(), round, waitFor, random() % (1u << 20));
        ASSERT_GE(writer.lastAcknowledged, 0) << "no pipe";
        ASSERT_TRUE(writer.killed || writer.exitCode == 0)
            << "the writer failed with exit code " << writer.exitCode;
        if (writer.killed && writer.lastAcknowledged < kFlushesPerRound) ++killedMidway;

        Log log;
        log.SetEchoToStderr(false);
        auto store = SqlitePrefsStore::Open(dir.path(), log);
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(log.lines().empty()) << log.lines().front().text;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            ASSERT_FALSE(entry.path().filename().string().starts_with("prefs.corrupt"))
                << "moved aside as corrupt";
        const std::vector<Values> points = ExpectedPoints(start, round);
        const std::optional<int> point =
            MatchingPoint(points, store->values(), writer.lastAcknowledged);
        ASSERT_TRUE(point) << "the store holds no flushed point at or just after flush "
                           << writer.lastAcknowledged;
        start = store->values();
    }
    EXPECT_GT(killedMidway, 0);
}

}  // namespace
}  // namespace engine
