// Paces the window's frame loop to the game's frame rate and measures the time between frames.
#pragma once

#include <functional>
#include <optional>

namespace engine::sdl {

// Paces a frame loop to a frame rate and measures the real time between frames.
// Frames are due at even intervals of 1 / rate from the previous frame's due time, so short
// frames do not make the rate drift; a frame that comes late starts the schedule afresh from
// now, so a stall is never followed by a burst of frames to catch up. The rate may change from
// one frame to the next; a rate of 0 or less does not wait at all.
class FramePacer {
public:
    using Now = std::function<double()>;  // seconds on a steady clock
    using Sleep = std::function<void(double seconds)>;

    // Steady clock and the thread's sleep.
    FramePacer();
    FramePacer(Now now, Sleep sleep);

    // Waits until the next frame is due, then returns the real seconds since the previous frame
    // began (0 for the first frame).
    double NextFrame(int framesPerSecond);

private:
    Now now_;
    Sleep sleep_;
    std::optional<double> frameStart_;
};

}  // namespace engine::sdl
