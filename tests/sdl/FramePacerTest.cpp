// Tests of the frame pacer: an even rate, late frames made up, stalls and rate changes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/FramePacer.h"

namespace {

// A clock that moves only when the pacer sleeps or a frame's work is simulated.
struct FakeClock {
    double now = 100.0;
    std::vector<double> sleeps;

    engine::sdl::FramePacer Pacer() {
        return {[this] { return now; },
                [this](double seconds) {
                    sleeps.push_back(seconds);
                    now += seconds;
                }};
    }
};

TEST(FramePacerTest, ShortFramesWaitForTheirSlotAndKeepAnEvenRate) {
    FakeClock clock;
    engine::sdl::FramePacer pacer = clock.Pacer();
    EXPECT_EQ(pacer.NextFrame(50), 0.0) << "the first frame has no previous one";
    for (double work : {0.005, 0.012, 0.0}) {
        clock.now += work;
        EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-12);
        EXPECT_NEAR(clock.sleeps.back(), 0.02 - work, 1e-12);
    }
    EXPECT_NEAR(clock.now, 100.06, 1e-12);
}

TEST(FramePacerTest, ALateFrameIsMadeUpOnceAndAStallRestartsTheSchedule) {
    FakeClock clock;
    engine::sdl::FramePacer pacer = clock.Pacer();
    pacer.NextFrame(50);
    clock.now += 0.025;  // 5 ms late: the next frame is due on the old schedule
    EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-12);
    clock.now += 0.01;
    EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-12);
    EXPECT_NEAR(clock.sleeps.back(), 0.005, 1e-12);

    const std::size_t sleepsBefore = clock.sleeps.size();
    clock.now += 0.5;  // a stall of many frames: no burst to catch up
    EXPECT_NEAR(pacer.NextFrame(50), 0.5, 1e-12);
    EXPECT_EQ(clock.sleeps.size(), sleepsBefore);
    clock.now += 0.001;
    EXPECT_NEAR(pacer.NextFrame(50), 0.02, 1e-12);
}

TEST(FramePacerTest, NoRateMeansNoWaitAndTheRateMayChange) {
    FakeClock clock;
    engine::sdl::FramePacer pacer = clock.Pacer();
    pacer.NextFrame(0);
    clock.now += 0.003;
    EXPECT_NEAR(pacer.NextFrame(0), 0.003, 1e-12);
    EXPECT_NEAR(pacer.NextFrame(-1), 0.0, 1e-12);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_NEAR(pacer.NextFrame(30), 1.0 / 30, 1e-12);
}

}  // namespace
