// The scripted-input parser over any bytes: every step it keeps is runnable (finite, in time
// order, on screen), every message names the file and line, and the message list stays bounded.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_support::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScript script = engine::ParseInputScript(text, "fuzz.txt");

    Require(script.errors.size() <= 21, "at most 20 messages and one line counting the rest");
    for (const std::string& error : script.errors)
        Require(error.starts_with("fuzz.txt:"), "a message names the file: " + error);

    double previous = 0.0;
    for (const engine::ScriptedEvent& event : script.events) {
        Require(std::isfinite(event.time) && event.time >= 0.0,
                "a step time is finite and not negative");
        Require(event.time >= previous, "step times never go down");
        previous = event.time;
        Require(std::abs(event.position.x) <= 1.0e7f && std::abs(event.position.y) <= 1.0e7f,
                "a step position is on a screen");
        Require(event.origin.starts_with("fuzz.txt:"), "a step names where it was written");
    }
    if (script.ok()) {
        // Reading the script's own text again gives the same steps: parsing holds no state.
        const engine::InputScript again = engine::ParseInputScript(text, "fuzz.txt");
        Require(again.events == script.events, "parsing is deterministic");
    }
    return 0;
}
