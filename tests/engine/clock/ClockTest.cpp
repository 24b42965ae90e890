// Tests of the game's clock: fixed moments, the system clock shifted ahead, bad advances.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/clock/Clock.h"
#include "engine/object/Fault.h"
#include "tests/engine/clock/ScopedTimeZone.h"

namespace engine {
namespace {

// Checks a Clock in its two modes, set to a fixed moment or following the system clock, and that
// Advance shifts the time in both. What the system clock will say cannot be known beforehand, so
// each such reading is caught between two SystemNow readings, floored to whole seconds as
// Clock::Now is.
DateTime SystemNow() {
    return DateTime::FromTimePoint(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

TEST(ClockTest, SetTimeMovesOnlyByAdvance) {
    const ScopedTimeZone zone("UTC");
    Clock clock;
    const DateTime set{2026, 1, 31, 23, 59, 0};
    clock.SetNow(set);
    EXPECT_FALSE(clock.UsesSystemTime());
    EXPECT_EQ(clock.Now(), set);

    clock.Advance(90);
    // 23:59:00 plus 90 seconds crosses midnight and the end of the month in one step.
    EXPECT_EQ(clock.Now(), (DateTime{2026, 2, 1, 0, 0, 30}));
    for (int i = 0; i < 3; ++i) clock.Advance(0.4);
    // Three steps of 0.4 make 1.2 seconds, so 30 becomes 31; dropping the fraction at each step
    // would leave it at 30.
    EXPECT_EQ(clock.Now(), (DateTime{2026, 2, 1, 0, 0, 31}))
        << "small steps add up; Now reads whole seconds";
    clock.Advance(-3600 * 24);
    EXPECT_EQ(clock.Now(), (DateTime{2026, 1, 31, 0, 0, 31}));
}

TEST(ClockTest, SystemTimeIsTheDefaultAndAdvanceShiftsIt) {
    Clock clock;
    EXPECT_TRUE(clock.UsesSystemTime());
    DateTime before = SystemNow();
    DateTime now = clock.Now();
    DateTime after = SystemNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    clock.Advance(3600);
    before = SystemNow();
    now = clock.Now();
    after = SystemNow();
    EXPECT_TRUE(clock.UsesSystemTime());
    EXPECT_LE(before.AddSeconds(3600), now);
    EXPECT_LE(now, after.AddSeconds(3600));

    clock.SetNow(DateTime{2030, 5, 5, 5, 5, 5});
    // This has to discard both the moment just set and the 3600 seconds added before it.
    clock.UseSystemTime();
    before = SystemNow();
    now = clock.Now();
    after = SystemNow();
    EXPECT_LE(before, now) << "back on the plain system clock, the earlier shift gone";
    EXPECT_LE(now, after);
}

TEST(ClockTest, BadAdvanceIsAFault) {
    Clock clock;
    clock.SetNow(DateTime{2026, 1, 1, 0, 0, 0});
    EXPECT_THROW(clock.Advance(std::nan("")), Fault);
    EXPECT_THROW(clock.Advance(INFINITY), Fault);
    // Finite, but far too large for a date, so a check for NaN and infinity alone would let it
    // through.
    EXPECT_THROW(clock.Advance(1e300), Fault);
    EXPECT_EQ(clock.Now(), (DateTime{2026, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
