// Tests of the profiling clock: ticks never go back and convert to finite seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/clock/ProfileClock.h"

namespace {

TEST(ProfileClockTest, TicksNeverGoBackAndConvertToFiniteSeconds) {
    std::uint64_t last = engine::ProfileClock::Now();
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t now = engine::ProfileClock::Now();
        ASSERT_GE(now, last);
        last = now;
    }
    EXPECT_EQ(engine::ProfileClock::Seconds(0), 0.0);
    const double span = engine::ProfileClock::Seconds(1'000'000);
    EXPECT_TRUE(std::isfinite(span));
    EXPECT_GE(span, 0.0);
}

}  // namespace
