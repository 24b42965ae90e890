// An input source that replays a script's timed steps on the run's real clock.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

// One timed step of an input script. Pointer steps act at `position`, or, when `target` is not
// empty, at the screen point the target resolver gives for that name at the moment the step fires.
struct ScriptedEvent {
    enum class Action { Press, Release, Move, Tap, KeyPress };

    double time = 0.0;  // real seconds since the start of the run
    Action action = Action::Tap;
    glm::vec2 position{0.0f};
    std::string target;
    Key key = Key::A;
    std::string origin;  // where the step was written, e.g. "demo.txt:7"; names it in messages

    static ScriptedEvent Press(double time, glm::vec2 at);
    static ScriptedEvent Release(double time);
    static ScriptedEvent Move(double time, glm::vec2 to);
    static ScriptedEvent Tap(double time, glm::vec2 at);
    static ScriptedEvent TapTarget(double time, std::string target);
    static ScriptedEvent KeyPress(double time, Key key);

    bool operator==(const ScriptedEvent&) const = default;
};

// Turns a screen object's or UI element's name into the screen point to act on; none when it
// cannot (no such object, not on screen).
using TargetResolver = std::function<std::optional<glm::vec2>(std::string_view name)>;

// An input source that replays timed steps on the real clock of the run, for headless runs and
// behaviour tests. A step due at time t fires in the first poll whose real time since start is
// >= t; steps due together fire in the order they were added. A tap presses in the poll where it
// fires and releases, where the pointer then is, at the start of the next poll whatever its time.
// A release acts where the pointer last was.
//
// A step whose target cannot be resolved (no resolver installed, or the resolver gives none) is
// skipped with an error message, which the owner collects with TakeErrors and logs.
class ScriptedInput final : public InputSource {
public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<ScriptedEvent> events);

    // Keeps steps in time order; a step due at a time already past fires in the next poll.
    void Add(ScriptedEvent event);
    void SetTargetResolver(TargetResolver resolver) { resolver_ = std::move(resolver); }

    std::vector<InputEvent> Poll(double realTimeSinceStart) override;

    // True once every step has fired and no tap waits for its release.
    bool Finished() const { return upcoming_.empty() && !releaseNextPoll_; }
    std::vector<std::string> TakeErrors();

private:
    void Fire(const ScriptedEvent& event, std::vector<InputEvent>& out);
    std::optional<glm::vec2> PointFor(const ScriptedEvent& event);

    std::deque<ScriptedEvent> upcoming_;
    TargetResolver resolver_;
    glm::vec2 pointer_{0.0f};
    bool releaseNextPoll_ = false;
    std::vector<std::string> errors_;
};

}  // namespace engine
