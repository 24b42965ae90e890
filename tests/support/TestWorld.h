// A world for behaviour tests (fixed seed, saved values in memory, fixture assets) and its helpers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/World.h"

namespace testing_support {

// A world for behaviour tests: fixed seed, in-memory saved values,
// assets from the given folder (the test fixtures by default).
engine::WorldSettings TestSettings(const char* assetDir = ISLAND_FIXTURE_DIR);

// Steps fixed frames until `done` holds or `maxFrames` ran out; true when it held.
bool RunUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 10000);

// Starts the game as the player does, from its bootstrap scene, with `scene` replacing the saved
// level; true once `scene` is active.
bool LaunchInto(engine::World& world, std::string_view scene);

// Every warning and error logged and every engine fault: what a clean run must not have.
std::vector<std::string> Complaints(engine::World& world);

}  // namespace testing_support
