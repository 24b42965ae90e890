// A fault raised by game code or engine checks, caught and logged by the hook guard.
#pragma once

#include <stdexcept>

namespace engine {

// A fault raised by game code or engine checks (a dead reference dereferenced, an index out of
// range on authored data). The engine's guard around every hook and routine step catches it,
// logs it with the behaviour, object path and hook, and the game goes on.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
