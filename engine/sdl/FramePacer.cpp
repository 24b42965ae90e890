// Paces the window's frame loop to the game's frame rate and measures the time between frames.
#include "engine/sdl/FramePacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace engine::sdl {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              return std::chrono::duration<double>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) {
              std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
          }) {}

FramePacer::FramePacer(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

double FramePacer::NextFrame(int framesPerSecond) {
    double now = now_();
    if (!frameStart_) {
        frameStart_ = now;
        return 0;
    }
    const double previous = *frameStart_;
    if (framesPerSecond <= 0) {
        frameStart_ = now;
        return now - previous;
    }
    const double due = previous + 1.0 / framesPerSecond;
    if (now < due) {
        sleep_(due - now);
        now = now_();
    }
    // Less than a frame late (or woken a hair early): keep the even schedule, so the next frame
    // makes up for it. Later than that: start the schedule again from now.
    frameStart_ = now - due < 1.0 / framesPerSecond ? due : now;
    return *frameStart_ - previous;
}

}  // namespace engine::sdl
