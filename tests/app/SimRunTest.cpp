// Tests of the simulator: the same report for the same run, the bot buying, unknown scenes.
#include <gtest/gtest.h>

#include <regex>

#include "app/SimRun.h"

namespace {

SimOptions LoopIsland(double minutes, std::uint64_t seed) {
    SimOptions options;
    options.assetDir = ISLAND_ASSET_DIR;
    options.scene = "tests/LoopIsland";
    options.minutes = minutes;
    options.seed = seed;
    options.json = true;
    return options;
}

// Everything but what the machine measured: wall-clock times and memory.
std::string WithoutMeasures(const std::string& report) {
    return std::regex_replace(report, std::regex(R"re(\n\s*"[a-z_0-9]*(wall_seconds|_mib)": [^\n]*)re"), "");
}

TEST(SimRunTest, TheSameSceneSeedAndMinutesGiveTheSameReport) {
    std::optional<std::string> first = Simulate(LoopIsland(2, 7));
    std::optional<std::string> second = Simulate(LoopIsland(2, 7));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WithoutMeasures(*first), WithoutMeasures(*second));
    EXPECT_NE(first->find("\"wall_seconds\""), std::string::npos);
}

std::int64_t Count(const std::string& report, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex("\"" + key + "\": (\\d+)"))) return -1;
    return std::stoll(m[1]);
}

// From a fresh save nothing is delivered until the player buys the first station: the bot does,
// through the menus on screen, and the loop runs.
TEST(SimRunTest, TheGreedyPlayerBuysThroughTheMenusAndTheLoopRuns) {
    SimOptions options = LoopIsland(5, 3);
    options.policy = "greedy";
    std::optional<std::string> report = Simulate(options);
    ASSERT_TRUE(report);
    EXPECT_GT(Count(*report, "customers_served"), 0) << *report;
    EXPECT_GT(Count(*report, "coins_earned"), 0);
    EXPECT_GT(Count(*report, "station_levels_bought"), 0);
    EXPECT_NE(report->find("\"station_unlocked\""), std::string::npos);
    EXPECT_EQ(Count(*report, "faults"), 0) << *report;
    EXPECT_EQ(Count(*report, "total"), 0) << *report;
}

TEST(SimRunTest, ARunThatEndsBeforeItsIslandsAreBoughtSaysSo) {
    SimOptions options = LoopIsland(0.1, 1);
    options.untilIslands = 1;
    testing::internal::CaptureStderr();
    const bool reported = Simulate(options).has_value();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(reported);
    EXPECT_NE(said.find("stopped at the end of 0.1 minutes of game time with 0 of the 1 next islands bought"),
              std::string::npos)
        << said;
}

TEST(SimRunTest, AnUnknownSceneGivesNoReport) {
    SimOptions options = LoopIsland(1, 1);
    options.scene = "NoSuchIsland";
    EXPECT_FALSE(Simulate(options));
}

}  // namespace
