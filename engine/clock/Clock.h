// The device's local date and time as the game sees it, fixed or shifted by tests and cheats.
#pragma once

#include <chrono>
#include <optional>

#include "engine/clock/DateTime.h"

namespace engine {

// The device's local date and time as the game sees it. Normally the system clock; a test or a
// debug scene can set it to a fixed moment (SetNow), after which it moves only by Advance.
// Advance on the system clock shifts it instead: it keeps running, that many seconds ahead (the
// debug "skip an hour" cheat). UseSystemTime goes back to the plain system clock.
// Advance keeps milliseconds, so small steps add up; Now() reads down to the whole second.
class Clock {
public:
    DateTime Now() const;

    void SetNow(const DateTime& now);
    void Advance(double seconds);
    void UseSystemTime();

    bool UsesSystemTime() const { return !fixed_.has_value(); }

private:
    using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

    std::optional<Milliseconds> fixed_;
    std::chrono::milliseconds systemOffset_{0};
};

}  // namespace engine
