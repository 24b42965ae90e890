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

// Everything but the wall-clock lines.
std::string WithoutWallTime(const std::string& report) {
    return std::regex_replace(report, std::regex(R"(\n\s*"[a-z_]*wall_seconds": [^\n]*)"), "");
}

TEST(SimRunTest, TheSameSceneSeedAndMinutesGiveTheSameReport) {
    std::optional<std::string> first = Simulate(LoopIsland(2, 7));
    std::optional<std::string> second = Simulate(LoopIsland(2, 7));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WithoutWallTime(*first), WithoutWallTime(*second));
    EXPECT_NE(first->find("\"wall_seconds\""), std::string::npos);
}

TEST(SimRunTest, AnUnknownSceneGivesNoReport) {
    SimOptions options = LoopIsland(1, 1);
    options.scene = "NoSuchIsland";
    EXPECT_FALSE(Simulate(options));
}

}  // namespace
