// The simulator's player hand: taps and holds at screen points through the real input path.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

// The simulator's player hand: taps and holds at screen points, delivered through the same input
// path as a real pointer. A tap presses in one frame and releases in the next; a hold keeps the
// pointer down for a number of frames.
class BotInput final : public engine::InputSource {
public:
    void Tap(glm::vec2 at) { Hold(at, 1); }
    void Hold(glm::vec2 at, int frames);
    bool busy() const { return pressed_ || !pending_.empty(); }

    std::vector<engine::InputEvent> Poll(double realTimeSinceStart) override;

private:
    std::vector<engine::InputEvent> pending_;
    bool pressed_ = false;
    int framesLeft_ = 0;
    glm::vec2 at_{0.0f};
};
