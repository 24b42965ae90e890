// Tests of the simulator: the same report for the same run, the bot buying, unknown scenes.
#include <gtest/gtest.h>

#include <regex>

#include "app/SimRun.h"
#include "engine/scene/JsonValue.h"
#include "tests/support/JsonDifferences.h"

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

engine::JsonValue Parsed(const std::string& report) {
    std::vector<std::string> problems;
    std::optional<engine::JsonValue> value = engine::JsonValue::Parse(report, problems);
    EXPECT_TRUE(value) << report;
    return value ? *value : engine::JsonValue();
}

// Everything but what the machine measured (wall-clock times and memory) is the same.
TEST(SimRunTest, TheSameSceneSeedAndMinutesGiveTheSameReport) {
    std::optional<std::string> first = Simulate(LoopIsland(2, 7));
    std::optional<std::string> second = Simulate(LoopIsland(2, 7));
    ASSERT_TRUE(first && second);
    const engine::JsonValue a = Parsed(*first), b = Parsed(*second);
    const testing_support::JsonDifferences differences =
        testing_support::CompareJson(a, b, {"machine"});
    EXPECT_TRUE(differences.none()) << differences.Text();
    ASSERT_TRUE(a.Find("machine"));
    EXPECT_TRUE(a.Find("machine")->Find("wall_seconds"));
    EXPECT_FALSE(a.Find("wall_seconds"));
    EXPECT_EQ(a.Find("coins_earned_by_minute")->items().size(), 2u)
        << "one entry for each whole minute played";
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
    EXPECT_NE(
        said.find(
            "stopped at the end of 0.1 minutes of game time with 0 of the 1 next islands bought"),
        std::string::npos)
        << said;
}

TEST(SimRunTest, AnUnknownSceneGivesNoReport) {
    SimOptions options = LoopIsland(1, 1);
    options.scene = "NoSuchIsland";
    EXPECT_FALSE(Simulate(options));
}

// A script plays the input, so it cannot share it with the bot; a script that cannot be read
// stops the run before it starts.
TEST(SimRunTest, AScriptThatCannotPlayGivesNoReportAndSaysWhy) {
    SimOptions withBot = LoopIsland(1, 1);
    withBot.policy = "greedy";
    withBot.script = std::filesystem::path(ISLAND_ASSET_DIR) / "demo-scripts" / "DemoUnlock.txt";
    SimOptions missing = LoopIsland(1, 1);
    missing.script = std::filesystem::path(ISLAND_ASSET_DIR) / "demo-scripts" / "NoSuchScript.txt";
    for (const auto& [options, said] : {std::pair{withBot, "the policy must be idle, not greedy"},
                                        std::pair{missing, "cannot read the input script"}}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Simulate(options));
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_NE(stderrText.find(said), std::string::npos) << stderrText;
    }
}

}  // namespace
