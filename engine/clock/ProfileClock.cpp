// A cheap elapsed-time reading for timing hot paths many times a frame.
#include "engine/clock/ProfileClock.h"

#include <chrono>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace engine {

namespace {

std::uint64_t SteadyNanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::uint64_t Ticks() {
#if defined(__x86_64__)
    return __rdtsc();
#else
    return SteadyNanoseconds();
#endif
}

// The first reading of both clocks, the base of the calibration.
struct Origin {
    std::uint64_t ticks = Ticks();
    std::uint64_t nanoseconds = SteadyNanoseconds();
};

const Origin& FirstReading() {
    static const Origin origin;
    return origin;
}

}  // namespace

std::uint64_t ProfileClock::Now() {
    FirstReading();
    return Ticks();
}

double ProfileClock::Seconds(std::uint64_t ticks) {
    const Origin& origin = FirstReading();
    const std::uint64_t elapsedTicks = Ticks() - origin.ticks;
    const std::uint64_t elapsedNanoseconds = SteadyNanoseconds() - origin.nanoseconds;
    if (elapsedTicks == 0 || elapsedNanoseconds == 0) return 0;
    return static_cast<double>(ticks) * (static_cast<double>(elapsedNanoseconds) * 1e-9) /
           static_cast<double>(elapsedTicks);
}

}  // namespace engine
