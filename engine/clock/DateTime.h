// A local date and time to the second: when the player left, compared with now for time away.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A date and time of day on the device's local clock, to the second: what the game saves as
// "when the player left" and compares with "now" to pay out the time away.
//
// Fields are calendar values (month 1-12, day 1-31, hour 0-23, minute and second 0-59), years
// 1 to 9999. Comparison is by the fields, which is the order in time for valid values.
// Conversions to and from a point in time go through the C library's local time (mktime,
// localtime_r), so SecondsBetween and AddSeconds count the real seconds across a daylight-saving
// change; a local time that a change skips or repeats is resolved the way mktime resolves it.
// Arithmetic on an invalid DateTime, or a result outside the years 1 to 9999, raises engine::Fault.
//
// The text form is "YYYY-MM-DD HH:MM:SS" (24-hour clock, zero-padded), e.g. "2026-12-23 04:23:28";
// FromText also accepts 'T' in place of the space and reads back exactly what ToText wrote.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;

    bool IsValid() const;

    std::string ToText() const;
    static std::optional<DateTime> FromText(std::string_view text);

    std::chrono::sys_seconds ToTimePoint() const;
    static DateTime FromTimePoint(std::chrono::sys_seconds time);

    // Seconds from `from` to `to`: positive when `to` is later.
    static std::int64_t SecondsBetween(const DateTime& from, const DateTime& to);
    DateTime AddSeconds(std::int64_t seconds) const;
};

}  // namespace engine
