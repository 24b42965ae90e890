// A cheap elapsed-time reading for timing hot paths many times a frame.
#pragma once

#include <cstdint>

namespace engine {

// A cheap reading of elapsed time for timing hot paths many times a frame (the simulator times
// navigation and itself on every frame, where steady-clock reads alone cost a few percent of the
// run): the processor's time-stamp counter on x86-64, the steady clock's nanoseconds elsewhere.
// Ticks are only meaningful as differences; Seconds converts a sum of them, calibrated against
// the steady clock between the first reading in the process and the conversion.
class ProfileClock {
public:
    static std::uint64_t Now();
    static double Seconds(std::uint64_t ticks);
};

}  // namespace engine
