// An input source that replays a script's timed steps on the run's real clock.
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

namespace {

// Keeps the steps that have not fired in a queue ordered by time and turns the due ones into input
// events at each poll. Add places a step in the queue, Poll takes due steps from the front, and
// Fire makes the events, asking PointFor where a pointer step acts. pointer_ remembers the last
// point used, since a release has no position of its own, and releaseNextPoll_ carries the second
// half of a tap over to the following poll.
ScriptedEvent Step(double time, ScriptedEvent::Action action,
                   glm::vec2 position = glm::vec2{0.0f}) {
    ScriptedEvent event;
    event.time = time;
    event.action = action;
    event.position = position;
    return event;
}

}  // namespace

ScriptedEvent ScriptedEvent::Press(double time, glm::vec2 at) {
    return Step(time, Action::Press, at);
}

ScriptedEvent ScriptedEvent::Release(double time) { return Step(time, Action::Release); }

ScriptedEvent ScriptedEvent::Move(double time, glm::vec2 to) {
    return Step(time, Action::Move, to);
}

ScriptedEvent ScriptedEvent::Tap(double time, glm::vec2 at) { return Step(time, Action::Tap, at); }

ScriptedEvent ScriptedEvent::TapTarget(double time, std::string target) {
    ScriptedEvent event = Step(time, Action::Tap);
    event.target = std::move(target);
    return event;
}

ScriptedEvent ScriptedEvent::KeyPress(double time, Key key) {
    ScriptedEvent event = Step(time, Action::KeyPress);
    event.key = key;
    return event;
}

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) {
    for (ScriptedEvent& event : events) Add(std::move(event));
}

void ScriptedInput::Add(ScriptedEvent event) {
    // upper_bound lands after steps with the same time, which keeps the order of adding. A new
    // step at 2.0 among 1.0, 2.0 and 3.0 goes between 2.0 and 3.0.
    const auto later =
        std::upper_bound(upcoming_.begin(), upcoming_.end(), event.time,
                         [](double time, const ScriptedEvent& e) { return time < e.time; });
    upcoming_.insert(later, std::move(event));
}

std::vector<InputEvent> ScriptedInput::Poll(double realTimeSinceStart) {
    std::vector<InputEvent> out;
    // Goes out before the due steps can move pointer_, so the tap ends where the last poll left
    // the pointer.
    if (releaseNextPoll_) {
        releaseNextPoll_ = false;
        out.push_back(InputEvent::Release(pointer_));
    }
    while (!upcoming_.empty() && upcoming_.front().time <= realTimeSinceStart) {
        const ScriptedEvent event = std::move(upcoming_.front());
        upcoming_.pop_front();
        Fire(event, out);
    }
    return out;
}

void ScriptedInput::Fire(const ScriptedEvent& event, std::vector<InputEvent>& out) {
    using Action = ScriptedEvent::Action;
    if (event.action == Action::KeyPress) {
        out.push_back(InputEvent::KeyPress(event.key));
        return;
    }
    if (event.action == Action::Release) {
        out.push_back(InputEvent::Release(pointer_));
        return;
    }
    const std::optional<glm::vec2> point = PointFor(event);
    // An unresolved step leaves pointer_ as it was, and an unresolved tap asks for no release.
    if (!point) return;
    pointer_ = *point;
    switch (event.action) {
        case Action::Press: out.push_back(InputEvent::Press(pointer_)); break;
        case Action::Move: out.push_back(InputEvent::Move(pointer_)); break;
        case Action::Tap:
            out.push_back(InputEvent::Press(pointer_));
            // With the release in the same poll, Input would not show the pointer as held in any
            // frame.
            releaseNextPoll_ = true;
            break;
        case Action::Release:
        case Action::KeyPress: break;
    }
}

std::optional<glm::vec2> ScriptedInput::PointFor(const ScriptedEvent& event) {
    if (event.target.empty()) return event.position;
    const std::string where = event.origin.empty() ? std::string{"input script"} : event.origin;
    if (!resolver_) {
        errors_.push_back(where + ": cannot find target '" + event.target +
                          "': no target resolver installed");
        return std::nullopt;
    }
    std::optional<glm::vec2> point;
    std::string why = "nothing by that name on screen";
    // A resolver that throws a std::exception costs this step only: its text becomes the reason in
    // the message and the poll goes on.
    try {
        point = resolver_(event.target);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!point) errors_.push_back(where + ": cannot find target '" + event.target + "': " + why);
    return point;
}

// Empties the list, so a message is handed out once.
std::vector<std::string> ScriptedInput::TakeErrors() { return std::exchange(errors_, {}); }

}  // namespace engine
