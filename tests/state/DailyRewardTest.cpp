// Tests of the daily reward: due once per full day at most five times, and its clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/state/DataManagerFixture.h"

namespace {

using namespace std::chrono_literals;
using state_test::DataManagerFixture;

// Pins the world clock to one fixed noon and describes each stored date relative to it, so every
// remaining time and day count has one exact answer. The tests write raw keys into the store, call
// a DataManager on top of it, then compare the result with the store, the log and the static dates
// the calls leave behind. A key changed after Create still counts, because the reward methods read
// the store when called.
const engine::DateTime kNow{2026, 3, 10, 12, 0, 0};

// The text has the form the game stores, so it can go straight under a date key. HoursAgo(23) is
// 13:00 on 9 March.
std::string HoursAgo(int hours) { return kNow.AddSeconds(-hours * 3600).ToText(); }

class DailyRewardTest : public DataManagerFixture {
protected:
    // Runs before each test body, so the clock already stands at kNow when Create makes the
    // DataManager.
    void SetUp() override { world.clock().SetNow(kNow); }
};

TEST_F(DailyRewardTest, ARewardIsDueFirstThenOncePerFullDayAndAtMostFiveTimes) {
    const struct {
        int collectedDay;
        const char* date;  // nullptr: no key
        bool due;
    } cases[] = {
        {0, nullptr, true}, {0, "today", true},  {2, nullptr, true},
        {2, "23h", false},  {2, "25h", true},    {4, "25h", true},
        {5, "25h", false},  {5, nullptr, false}, {9, nullptr, false},
    };
    DataManager& data = Create();
    for (const auto& c : cases) {
        // Without this, a row with a null date would still find the date of the row before it.
        world.prefs().DeleteAll();
        world.prefs().SetInt("collectedDay", c.collectedDay);
        // Null has to be tested first, because a std::string must not be built from it. std::stoi
        // stops at the letter, so "23h" gives 23.
        const std::string date = !c.date                          ? ""
                                 : std::string(c.date) == "today" ? kNow.ToText()
                                                                  : HoursAgo(std::stoi(c.date));
        if (c.date) world.prefs().SetString("DateInitialized", date);
        EXPECT_EQ(data.ShouldHaveDailyReward(), c.due)
            << c.collectedDay << " collected, date " << date;
    }
}

TEST_F(DailyRewardTest, RemainingTimeCountsDownFromTheStoredDateAndGoesNegative) {
    UseSave({{"DateInitialized", HoursAgo(30)}, {"freespinDateKey", HoursAgo(1)}});
    DataManager& data = Create();

    EXPECT_EQ(data.GetRemainRewardTime(), -6h);
    EXPECT_EQ(data.GetRemainFreeSpin(), 23h);
    // Both calls set this one static date, so it holds the free spin's start, one hour ago, and no
    // longer the reward's, 30 hours ago.
    EXPECT_EQ(DataManager::startDate, kNow.AddSeconds(-3600));
    world.clock().Advance(90);
    EXPECT_EQ(data.GetRemainFreeSpin(), 23h - 90s);
    EXPECT_FALSE(store().HasUnflushedChanges()) << "a running clock writes nothing";
}

TEST_F(DailyRewardTest, AMissingEmptyOrUnreadableDateRestartsTheClockNow) {
    DataManager& data = Create();
    const char* stored[] = {nullptr, "", "next tuesday"};
    for (const char* text : stored) {
        world.prefs().DeleteAll();
        world.log().Clear();
        if (text) world.prefs().SetString("freespinDateKey", text);

        EXPECT_EQ(data.GetRemainFreeSpin(), 24h) << (text ? text : "missing");
        EXPECT_EQ(world.prefs().GetString("freespinDateKey"), kNow.ToText());
        // True just for the third text: a missing key and an empty one restart the clock silently.
        EXPECT_EQ(world.log().Contains("\"freespinDateKey\""), text && *text)
            << "only a bad text is reported";
    }
}

TEST_F(DailyRewardTest, DaysPassedAreWholeDaysAndStartTheClockWhenNoneRuns) {
    DataManager& data = Create();
    EXPECT_EQ(data.GetDaysPassed(), 0);
    EXPECT_EQ(world.prefs().GetString("DateInitialized"), kNow.ToText());
    EXPECT_EQ(DataManager::today, kNow);

    world.prefs().SetString("DateInitialized", HoursAgo(47));
    EXPECT_EQ(data.GetDaysPassed(), 1);
    EXPECT_EQ(DataManager::startDate, kNow.AddSeconds(-47 * 3600));
    // 30 hours ahead is -1.25 days, which truncates to -1 where rounding down would give -2.
    world.prefs().SetString("DateInitialized", kNow.AddSeconds(30 * 3600).ToText());
    EXPECT_EQ(data.GetDaysPassed(), -1) << "a date ahead of the clock counts back, truncated";
}

TEST_F(DailyRewardTest, CollectingRestartsTheClockAndCountsOneMore) {
    UseSave({{"collectedDay", 3}, {"DateInitialized", HoursAgo(50)}});
    DataManager& data = Create();
    data.CollectReward();

    EXPECT_EQ(data.GetCurrentRewardDay(), 4);
    EXPECT_EQ(store().stored().at("DateInitialized"), engine::PrefsStore::Value{kNow.ToText()});
    EXPECT_EQ(DataManager::startDate, kNow);
    // Four collected is still below the limit of five, so it is the restarted date that makes this
    // false.
    EXPECT_FALSE(data.ShouldHaveDailyReward());
    EXPECT_EQ(data.GetRemainRewardTime(), 24h);
}

}  // namespace
