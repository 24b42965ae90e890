// The simulator's player hand: taps and holds at screen points through the real input path.
#include "app/BotInput.h"

#include <utility>

void BotInput::Hold(glm::vec2 at, int frames) {
    at_ = at;
    framesLeft_ = frames;
    pending_.push_back(engine::InputEvent::Move(at));
    pending_.push_back(engine::InputEvent::Press(at));
}

std::vector<engine::InputEvent> BotInput::Poll(double) {
    if (pressed_ && --framesLeft_ <= 0) {
        pressed_ = false;
        return {engine::InputEvent::Release(at_)};
    }
    if (!pending_.empty()) pressed_ = true;
    return std::exchange(pending_, {});
}
