// Tests of dates and times: text round trips, ordering, seconds between and daylight saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/clock/DateTime.h"
#include "engine/object/Fault.h"
#include "tests/engine/clock/ScopedTimeZone.h"

namespace engine {
namespace {

// Checks DateTime mostly through its text form: At turns a literal into a value, and text that
// cannot be read fails the test but still yields a default DateTime, so the test runs on. Reading
// answers bad text with nullopt, while arithmetic on impossible dates throws Fault. The seconds
// between two local times depend on the time zone, so the tests that count them put a
// ScopedTimeZone in place before they convert anything.
DateTime At(std::string_view text) {
    const std::optional<DateTime> parsed = DateTime::FromText(text);
    if (!parsed) ADD_FAILURE() << "cannot read " << text;
    return parsed.value_or(DateTime{});
}

TEST(DateTimeTest, TextReadsBackToTheSameDateTime) {
    for (std::string_view text :
         {"2026-12-23 04:23:28", "2028-02-29 23:59:59", "0001-01-01 00:00:00",
          "9999-12-31 23:59:59", "1970-01-01 00:00:00"}) {
        const std::optional<DateTime> parsed = DateTime::FromText(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->ToText(), text);
    }
    // A 'T' between date and time is read like the space, but ToText writes the space, so this
    // form does not round-trip and is compared by value.
    EXPECT_EQ(At("2026-12-23T04:23:28"), (DateTime{2026, 12, 23, 4, 23, 28}));
    EXPECT_EQ((DateTime{2026, 1, 2, 3, 4, 5}).ToText(), "2026-01-02 03:04:05");
}

TEST(DateTimeTest, FromTextRejectsAnythingElse) {
    // The fields have fixed widths and take digits only, so a one-digit hour or a sign is refused,
    // as is anything before or after the text. Ranges follow the calendar: 2027 is no leap year,
    // so it has no 29 February, and a leap second of 60 is not accepted.
    for (std::string_view text :
         {"", "2026-12-23", "2026-12-23 4:23:28", "2026-12-23 04:23:28Z", " 2026-12-23 04:23:28",
          "2026/12/23 04:23:28", "2026-12-23t04:23:28", "+026-12-23 04:23:28",
          "2026-12-23 04:23:2x", "0000-01-01 00:00:00", "2026-00-10 00:00:00",
          "2026-13-01 00:00:00", "2026-04-31 00:00:00", "2027-02-29 00:00:00",
          "2026-12-00 00:00:00", "2026-12-23 24:00:00", "2026-12-23 23:60:00",
          "2026-12-23 23:59:60"}) {
        EXPECT_EQ(DateTime::FromText(text), std::nullopt) << text;
    }
}

TEST(DateTimeTest, ComparesInTimeOrder) {
    EXPECT_LT(At("2026-01-31 23:59:59"), At("2026-02-01 00:00:00"));
    EXPECT_LT(At("2025-12-31 23:59:59"), At("2026-01-01 00:00:00"));
    EXPECT_GT(At("2026-02-01 00:00:01"), At("2026-02-01 00:00:00"));
    EXPECT_EQ(At("2026-02-01 00:00:00"), At("2026-02-01T00:00:00"));
}

TEST(DateTimeTest, SecondsBetweenCountsAcrossDayMonthAndYearBoundaries) {
    const ScopedTimeZone zone("UTC");
    struct Case {
        std::string_view from;
        std::string_view to;
        std::int64_t seconds;
    };
    // 2028 is a leap year, so noon on 28 February to noon on 1 March is two days; the same dates
    // in 2027 are one day apart. A second date before the first gives a negative count.
    const Case cases[] = {
        {"2026-01-31 23:59:59", "2026-02-01 00:00:00", 1},
        {"2026-12-31 23:00:00", "2027-01-01 01:00:00", 7200},
        {"2028-02-28 12:00:00", "2028-03-01 12:00:00", 2 * 86400},
        {"2027-02-28 12:00:00", "2027-03-01 12:00:00", 86400},
        {"2026-03-01 00:00:00", "2026-02-28 00:00:00", -86400},
        {"2026-06-15 08:30:00", "2026-06-15 08:30:00", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::SecondsBetween(At(c.from), At(c.to)), c.seconds)
            << c.from << " -> " << c.to;
        // AddSeconds must undo SecondsBetween, for negative and zero counts too.
        EXPECT_EQ(At(c.from).AddSeconds(c.seconds), At(c.to)) << c.from << " + " << c.seconds;
    }
}

TEST(DateTimeTest, CountsRealSecondsAcrossADaylightSavingChange) {
    // Without the zone's data the C library falls back to UTC, where these two times are 7200
    // seconds apart, and the test would fail for no fault of DateTime.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time zone data";
    const ScopedTimeZone zone("Europe/Berlin");
    // At 02:00 on 2026-03-29 the clocks in Berlin jump to 03:00.
    EXPECT_EQ(DateTime::SecondsBetween(At("2026-03-29 01:30:00"), At("2026-03-29 03:30:00")), 3600);
    EXPECT_EQ(At("2026-03-29 01:30:00").AddSeconds(3600), At("2026-03-29 03:30:00"));
}

TEST(DateTimeTest, ArithmeticOutsideTheCalendarIsAFault) {
    // A DateTime can hold 30 February, as its fields are filled in directly; it is the arithmetic
    // that refuses it.
    EXPECT_THROW(DateTime({2026, 2, 30, 0, 0, 0}).AddSeconds(1), Fault);
    EXPECT_THROW(
        DateTime::SecondsBetween(DateTime{2026, 1, 1, 0, 0, 0}, DateTime{2026, 1, 1, 25, 0, 0}),
        Fault);
    // Two days later is in the year 10000, which no longer fits a four-digit year.
    EXPECT_THROW(At("9999-12-31 23:59:59").AddSeconds(86400 * 2), Fault);
    // Added to the seconds from 1970 to 2026 this passes the largest 64-bit value, so it must end
    // in a Fault, not in a wrapped date.
    EXPECT_THROW(At("2026-01-01 00:00:00").AddSeconds(INT64_MAX), Fault);
}

}  // namespace
}  // namespace engine
