// A world for behaviour tests (fixed seed, saved values in memory, fixture assets) and its helpers.
#include "tests/support/TestWorld.h"

#include "engine/scene/SceneManager.h"

namespace testing_support {

// Builds the settings for a repeatable world; the other helpers then step that world by its own
// fixed step and gather what it logged.
engine::WorldSettings TestSettings(const char* assetDir) {
    engine::WorldSettings settings;
    settings.assetDir = assetDir;
    settings.seed = 12345;
    return settings;
}

bool RunUntil(engine::World& world, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each step and once more after the last, so a condition met by the final
        // step counts, and a limit of 0 still checks once.
        if (done()) return true;
        world.Step(world.time().fixedStep());
    }
    return done();
}

bool LaunchInto(engine::World& world, std::string_view scene) {
    world.scenes().SetLaunchScene(std::string(scene));
    // The launch scene is set before the first scene in the build list loads. A non-empty result
    // from LoadNow counts as failure.
    if (!world.scenes().LoadNow(world.scenes().buildList().front()).empty()) return false;
    return RunUntil(
        world, [&] { return world.scenes().activeSceneName() == scene; }, 10);
}

std::vector<std::string> Complaints(engine::World& world) {
    std::vector<std::string> lines;
    for (const auto& line : world.log().lines())
        if (line.level != engine::LogLevel::Info) lines.push_back(line.text);
    for (const auto& fault : world.faults())
        lines.push_back("fault in " + fault.objectPath + ": " + fault.message);
    return lines;
}

}  // namespace testing_support
