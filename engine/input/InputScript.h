// An input script read from text: timed taps, presses, moves, releases and key presses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptedInput.h"

namespace engine {

// An input script read from text, ready for ScriptedInput. The format is one step per line:
//
//   # comments and blank lines are ignored; times are seconds since the start of the run
//   0.5  tap 540 960                   press here now, release next frame
//   1.0  press 100 200
//   1.2  move 300 200
//   1.4  release                       where the pointer is
//   2.0  key Alpha1                    any KeyName, in any case
//   3.0  tap @/Canvas/UpgradeButton    a named target, found on screen when the step fires
//   3.5  tap @"/Island/Palm Tree"      quotes for a name with spaces
//
// tap, press and move take "x y" (pixels, origin bottom-left) or a named target. A word that
// starts with '#' ends the line. Times are finite, not negative, and never go down from one step
// to the next; coordinates are finite numbers. Action names ignore case.
//
// Every line that cannot be read gives one message "file:line: what is wrong"; the lines that can
// be read are still in `events`, but a caller should refuse to run a script with errors. After
// the first 20 messages the rest are counted, not listed. Any bytes are safe to parse.
struct InputScript {
    std::vector<ScriptedEvent> events;
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
};

InputScript ParseInputScript(std::string_view text, std::string_view fileName);

}  // namespace engine
