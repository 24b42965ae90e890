// A local date and time to the second: when the player left, compared with now for time away.
#include "engine/clock/DateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/object/Fault.h"

namespace engine {

namespace {

// Converts between calendar fields, text and points in time. Text is checked for shape, then
// digits, then calendar validity, and a failure gives nullopt. Arithmetic instead goes through
// ToTimePoint and FromTimePoint, which throw a Fault for values outside the supported range. Both
// use the C library's local time, so results depend on the device's time zone.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` indexes the table and must be 1 to 12; IsValid checks that before calling.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number written with exactly `digits` decimal digits at `at`.
std::optional<int> ReadDigits(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        // Refuses signs and spaces as well, so "+1" is not read as a number.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool DateTime::IsValid() const {
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

std::string DateTime::ToText() const {
    char text[64];
    // Takes invalid fields too, since ToTimePoint prints them in its Fault; snprintf cuts off what
    // does not fit.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::optional<DateTime> DateTime::FromText(std::string_view text) {
    // The length is tested first, which keeps the fixed positions after it within the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const std::optional<int> fields[] = {ReadDigits(text, 0, 4),  ReadDigits(text, 5, 2),
                                         ReadDigits(text, 8, 2),  ReadDigits(text, 11, 2),
                                         ReadDigits(text, 14, 2), ReadDigits(text, 17, 2)};
    for (const std::optional<int>& field : fields) {
        if (!field) return std::nullopt;
    }
    const DateTime result{*fields[0], *fields[1], *fields[2], *fields[3], *fields[4], *fields[5]};
    // Well-formed text can still name no real day, such as 2023-02-29.
    if (!result.IsValid()) return std::nullopt;
    return result;
}

std::chrono::sys_seconds DateTime::ToTimePoint() const {
    if (!IsValid()) throw Fault("DateTime: " + ToText() + " is not a valid date and time");
    std::tm local{};
    // std::tm counts years from 1900 and months from 0: December 2026 is 126 and 11.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out whether daylight saving applies; 0 would declare standard time and
    // shift summer times.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    return std::chrono::sys_seconds{std::chrono::seconds{time}};
}

DateTime DateTime::FromTimePoint(std::chrono::sys_seconds time) {
    const auto seconds = static_cast<std::time_t>(time.time_since_epoch().count());
    std::tm local{};
    // The null test comes first, as `local` holds no result after a failure. The year is compared
    // before 1900 is added, so the addition cannot overflow.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < kFirstYear - 1900 ||
        local.tm_year > kLastYear - 1900) {
        throw Fault("DateTime: " + std::to_string(seconds) +
                    " seconds since 1970 is outside the years 1 to 9999");
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            // A leap second, if the C library reports one, reads as the last second of the minute.
            local.tm_sec > 59 ? 59 : local.tm_sec};
}

std::int64_t DateTime::SecondsBetween(const DateTime& from, const DateTime& to) {
    // Midnight to midnight across a day that loses an hour gives 82800, not 86400.
    return (to.ToTimePoint() - from.ToTimePoint()).count();
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Wider than the whole range of years; keeps the sum below from overflowing.
    constexpr std::int64_t kLongestSpan = std::int64_t{10'000} * 366 * 24 * 3600;
    if (seconds > kLongestSpan || seconds < -kLongestSpan) {
        throw Fault("DateTime: adding " + std::to_string(seconds) + " seconds to " + ToText() +
                    " leaves the years 1 to 9999");
    }
    // An invalid start throws in ToTimePoint, and a sum outside the years in FromTimePoint.
    return FromTimePoint(ToTimePoint() + std::chrono::seconds{seconds});
}

}  // namespace engine
