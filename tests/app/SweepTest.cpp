// The balance sweep: its seed ranges, its percentiles, what it reads of a run, and real runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/SimRun.h"
#include "app/Sweep.h"

namespace {

TEST(SweepTest, SeedRangesAreReadOrRefusedInWords) {
    // A case with a null error must be read and its two ends compared; otherwise the message must
    // contain the given part. A single number is a range of one, and the two largest 64-bit values
    // must be read without overflow, while one more is refused.
    const struct {
        const char* text;
        std::uint64_t first, last;  // when read
        const char* error;          // a part of the message, when refused
    } cases[] = {
        {"1-200", 1, 200, nullptr},
        {"7", 7, 7, nullptr},
        {"0-0", 0, 0, nullptr},
        {"18446744073709551614-18446744073709551615", std::numeric_limits<std::uint64_t>::max() - 1,
         std::numeric_limits<std::uint64_t>::max(), nullptr},
        {"5-1", 0, 0, "the range 5-1 runs backwards"},
        {"", 0, 0, "expected seeds A-B"},
        {"1-", 0, 0, "got 1-"},
        {"-5", 0, 0, "got -5"},
        {"1-2-3", 0, 0, "got 1-2-3"},
        {"1 - 2", 0, 0, "got 1 - 2"},
        {"+1-2", 0, 0, "got +1-2"},
        {"a-b", 0, 0, "got a-b"},
        {"1-18446744073709551616", 0, 0, "whole numbers from 0 to 18446744073709551615"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<SeedRange> range = ParseSeedRange(c.text, error);
        if (!c.error) {
            ASSERT_TRUE(range) << c.text << ": " << error;
            EXPECT_EQ(range->first, c.first) << c.text;
            EXPECT_EQ(range->last, c.last) << c.text;
        } else {
            EXPECT_FALSE(range) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

// Gives the numbers from n down to 1, with the missing values spread among them at places 0, 2, 4
// and so on, capped at the end of the list. OneTo(8, 2) starts with missing, 8, missing, 7, so a
// summary that forgets to sort gives wrong ranks.
std::vector<std::optional<double>> OneTo(int n, int missing = 0) {
    std::vector<std::optional<double>> values;
    for (int i = n; i >= 1; --i) values.emplace_back(i);  // unsorted on purpose
    for (int i = 0; i < missing; ++i)
        values.insert(values.begin() + std::min<std::ptrdiff_t>(i * 2, std::ssize(values)),
                      std::nullopt);
    return values;
}

TEST(SweepTest, PercentilesAreNearestRanksAndTheMissingRankWorst) {
    const std::optional<double> none;
    // With ten values the percentiles are the 1st, 5th and 9th in ascending order. For times, a
    // missing value sorts last, so with two missing the 9th is empty. For rates it sorts first:
    // with nine rates and one missing, the 1st is empty, the 5th is 4 and the 9th is 8.
    const struct {
        const char* name;
        std::vector<std::optional<double>> values;
        Worse worse;
        std::size_t reached;
        std::optional<double> p10, p50, p90, worst;
    } cases[] = {
        {"ten times", OneTo(10), Worse::Later, 10, 1, 5, 9, 10},
        {"200 times: the 20th, 100th and 180th", OneTo(200), Worse::Later, 200, 20, 100, 180, 200},
        {"one time", OneTo(1), Worse::Later, 1, 1, 1, 1, 1},
        {"none", {}, Worse::Later, 0, none, none, none, none},
        // 8 of 10 reached: the 9th and 10th ranks are runs that never got there.
        {"two never reached", OneTo(8, 2), Worse::Later, 8, 1, 5, none, none},
        {"none reached", OneTo(0, 3), Worse::Later, 0, none, none, none, none},
        {"ten rates: the worst is the lowest", OneTo(10), Worse::Lower, 10, 1, 5, 9, 1},
        {"a missing rate ranks lowest", OneTo(9, 1), Worse::Lower, 9, none, 4, 8, none},
    };
    for (const auto& c : cases) {
        const Spread s = SpreadOf(c.values, c.worse);
        EXPECT_EQ(s.runs, c.values.size()) << c.name;
        EXPECT_EQ(s.reached, c.reached) << c.name;
        // These are optionals: an empty one equals only another empty one, so a missing rank
        // cannot pass as zero.
        EXPECT_EQ(s.p10, c.p10) << c.name;
        EXPECT_EQ(s.p50, c.p50) << c.name;
        EXPECT_EQ(s.p90, c.p90) << c.name;
        EXPECT_EQ(s.worst, c.worst) << c.name;
    }
}

// A report as `island sim --json` writes it, cut to what the sweep reads.
constexpr const char* kReport = R"({
  "scene": "GameScene", "seed": 4, "game_seconds": 185.5, "coins_earned": 371, "faults": 1,
  "coins_earned_by_minute": [50, 150, 300],
  "invariant_violations": {"task_held_twice": 2, "total": 2},
  "events": [
    {"t": 0.02, "event": "scene_loaded"},
    {"t": 0.5, "event": "station_unlocked"},
    {"t": 20, "event": "level_bought"},
    {"t": 30, "event": "star_reached"},
    {"t": 40, "event": "level_bought"},
    {"t": 60, "event": "station_unlocked"},
    {"t": 70, "event": "star_reached"},
    {"t": 80, "event": "island_upgrade_bought"},
    {"t": 90, "event": "island_completed"},
    {"t": 100, "event": "next_island_bought"},
    {"t": 150, "event": "island_upgrade_bought"}
  ]
})";

TEST(SweepTest, ARunsMilestonesAreEachStationStarAndIslandAndTheFirstLevelAndUpgrade) {
    std::string error;
    const std::optional<SweepRun> run = ReadSimReport(kReport, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->seed, 4u);
    EXPECT_EQ(run->faults, 1);
    // The named count and the total are both 2, and the result is 2, so they are not added
    // together.
    EXPECT_EQ(run->violations, 2);
    EXPECT_EQ(run->coinsByMinute, (std::vector<std::int64_t>{50, 150, 300}));
    // Stations and stars are numbered as they occur, but only the first level (20, not 40) and the
    // first island upgrade (80, not 150) are kept. The loaded scene is no milestone.
    const std::vector<std::pair<std::string, double>> expected{
        {"station_1", 0.5},         {"first_level", 20},   {"star_1", 30},
        {"station_2", 60},          {"star_2", 70},        {"first_island_upgrade", 80},
        {"island_completed_1", 90}, {"next_island_1", 100}};
    EXPECT_EQ(run->milestones, expected);

    // Text that is empty, lacks fields, is not an object or is not JSON ends in the same message.
    for (const char* bad : {"", "{\"seed\": 1}", "[1, 2]", "{not json"}) {
        EXPECT_FALSE(ReadSimReport(bad, error)) << bad;
        EXPECT_NE(error.find("the simulator's report cannot be read"), std::string::npos) << error;
    }
}

// Builds a run from its milestones and its running coin totals, one entry for each full minute.
// Two entries thus give 120 seconds, and the last entry is the total earned.
SweepRun Played(std::vector<std::pair<std::string, double>> milestones,
                std::vector<std::int64_t> coinsByMinute) {
    SweepRun run;
    run.milestones = std::move(milestones);
    run.gameSeconds = 60.0 * static_cast<double>(coinsByMinute.size());
    // Has to come before the move in the next line, which takes the list's contents away.
    run.coinsEarned = coinsByMinute.empty() ? 0 : coinsByMinute.back();
    run.coinsByMinute = std::move(coinsByMinute);
    return run;
}

TEST(SweepTest, TheSummaryListsMilestonesInPlayOrderAndCoinsOverTheRunsStillPlaying) {
    // The quick run buys its next island in minute 2 and stops; the slow one never does.
    const std::vector<SweepRun> runs{
        Played(
            {{"station_1", 1}, {"star_1", 50}, {"island_completed_1", 90}, {"next_island_1", 100}},
            {10, 30}),
        Played({{"station_1", 2},
                {"first_level", 20},
                {"star_1", 70},
                {"station_2", 100},
                {"star_2", 150}},
               {20, 50, 90}),
    };
    // The 2 asks for two next islands, so the second is listed although no run reached it.
    // Milestones are grouped by kind, which puts station_2 (100) ahead of first_level (20).
    const SweepSummary summary = Summarize(runs, 2);
    std::vector<std::string> order;
    for (const auto& [name, spread] : summary.milestones) order.push_back(name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"station_1", "station_2", "first_level", "star_1", "star_2",
                                        "island_completed_1", "next_island_1", "next_island_2"}));
    // Only the quick run got here, at 100. The 1st of two ranks is that time, while the worst is
    // the run that never arrived and so is empty.
    const Spread& next = summary.milestones[6].second;
    EXPECT_EQ(next.runs, 2u);
    EXPECT_EQ(next.reached, 1u);
    EXPECT_EQ(next.p10, 100);
    EXPECT_EQ(next.worst, std::nullopt);
    EXPECT_EQ(summary.milestones[7].second.reached, 0u);

    // The list is as long as the longest run.
    ASSERT_EQ(summary.coinsInMinute.size(), 3u);
    EXPECT_EQ(summary.coinsInMinute[0].p10, 10);
    EXPECT_EQ(summary.coinsInMinute[1].p90, 30);  // 30 - 10 and 50 - 20
    EXPECT_EQ(summary.coinsInMinute[1].worst, 20);
    // Only the slow run played a third minute, earning 90 - 50 = 40. A finished run is left out of
    // later minutes and not counted as zero.
    EXPECT_EQ(summary.coinsInMinute[2].runs, 1u);
    EXPECT_EQ(summary.coinsInMinute[2].p50, 40);
    EXPECT_EQ(summary.coinsPerMinute.worst, 15);  // 30 coins in 2 minutes
}

SweepOptions LoopIsland(const char* scene) {
    SweepOptions options;
    options.island = ISLAND_BINARY;
    options.assetDir = ISLAND_ASSET_DIR;
    options.scene = scene;
    options.seeds = {2, 4};
    options.jobs = 2;
    options.untilIslands = 0;
    options.hours = 0.02;
    options.json = true;
    return options;
}

// The runs are real `island sim` children: each plays its own seed for the sweep's hours, and
// the sweep keeps what each child's own report says.
TEST(SweepTest, EachSeedIsOneSimulatorRunOfItsOwn) {
    // Starts at a value that is not a success code, so the 0 below must have been set by the
    // sweep.
    int code = -1;
    const std::optional<std::vector<SweepRun>> runs =
        PlaySweep(LoopIsland("tests/LoopIsland"), code);
    ASSERT_TRUE(runs);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(runs->size(), 3u);
    // With two runs at once they may finish in any order; the results are still in seed order.
    EXPECT_EQ(runs->front().seed, 2u);
    EXPECT_EQ(runs->back().seed, 4u);

    // Plays the middle seed again inside this process with the sweep's settings; 0.02 * 60 minutes
    // is the same length as 0.02 hours. Equal results show that the child got its own seed and
    // that its report was carried over unchanged.
    SimOptions alone;
    alone.assetDir = ISLAND_ASSET_DIR;
    alone.scene = "tests/LoopIsland";
    alone.seed = 3;
    alone.policy = "greedy";
    alone.minutes = 0.02 * 60;
    alone.json = true;
    std::string error;
    const std::optional<SweepRun> own = ReadSimReport(Simulate(alone).value(), error);
    ASSERT_TRUE(own) << error;
    const SweepRun& swept = (*runs)[1];
    EXPECT_EQ(swept.seed, 3u);
    EXPECT_EQ(swept.gameSeconds, own->gameSeconds);
    EXPECT_EQ(swept.coinsEarned, own->coinsEarned);
    EXPECT_EQ(swept.milestones, own->milestones);
    // Two empty lists would also be equal, so the comparison above needs at least one milestone to
    // mean anything.
    EXPECT_FALSE(swept.milestones.empty());

    const std::string json = SweepJson(LoopIsland("tests/LoopIsland"), *runs, 1.5);
    EXPECT_TRUE(std::regex_search(json, std::regex(R"("runs": 3,)"))) << json;
    EXPECT_TRUE(
        std::regex_search(json, std::regex(R"("station_1": \{\s*"runs": 3,\s*"reached": 3)")))
        << json;
}

TEST(SweepTest, ARunThatCannotStartItsSceneStopsTheSweepWithItsReason) {
    // Captured before the sweep starts and read before any check, so that the output is complete
    // and a failed check does not leave the capture open.
    testing::internal::CaptureStderr();
    int code = -1;
    const bool played = PlaySweep(LoopIsland("NoSuchIsland"), code).has_value();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(played);
    EXPECT_EQ(code, 2);
    // Whichever of the runs under way ends first stops the sweep.
    EXPECT_TRUE(std::regex_search(
        said, std::regex(R"(island sweep: seed [234]: island sim ended with exit status 2\n)")))
        << said;
    // The sweep's own line gives only the seed and the exit status; the scene's name shows that
    // the reason for the failure is passed on as well.
    EXPECT_NE(said.find("NoSuchIsland"), std::string::npos) << said;
}

}  // namespace
