// The device's local date and time as the game sees it, fixed or shifted by tests and cheats.
#include "engine/clock/Clock.h"

#include <cmath>
#include <string>

#include "engine/object/Fault.h"

namespace engine {

DateTime Clock::Now() const {
    const Milliseconds now = fixed_ ? *fixed_
                                    : std::chrono::time_point_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now()) +
                                          systemOffset_;
    return DateTime::FromTimePoint(std::chrono::floor<std::chrono::seconds>(now));
}

void Clock::SetNow(const DateTime& now) { fixed_ = Milliseconds{now.ToTimePoint()}; }

void Clock::Advance(double seconds) {
    // Ten thousand years: anything beyond is a mistake, and would overflow the millisecond count.
    constexpr double kLongestStep = 10'000.0 * 366 * 24 * 3600;
    if (!std::isfinite(seconds) || std::abs(seconds) > kLongestStep) {
        throw Fault("Clock: cannot advance by " + std::to_string(seconds) + " seconds");
    }
    const auto step = std::chrono::milliseconds{std::llround(seconds * 1000.0)};
    if (fixed_) {
        *fixed_ += step;
    } else {
        systemOffset_ += step;
    }
}

void Clock::UseSystemTime() {
    fixed_.reset();
    systemOffset_ = std::chrono::milliseconds{0};
}

}  // namespace engine
