#pragma once

#include <functional>

#include "engine/world/World.h"

namespace testing_support {

// A world for behaviour tests: fixed seed, in-memory saved values,
// assets from the given folder (the test fixtures by default).
engine::WorldSettings TestSettings(const char* assetDir = ISLAND_FIXTURE_DIR);

// Steps fixed frames until `done` holds or `maxFrames` ran out; true when it held.
bool RunUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 10000);

}  // namespace testing_support
