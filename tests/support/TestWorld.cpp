#include "tests/support/TestWorld.h"

namespace testing_support {

engine::WorldSettings TestSettings(const char* assetDir) {
    engine::WorldSettings settings;
    settings.assetDir = assetDir;
    settings.seed = 12345;
    return settings;
}

bool RunUntil(engine::World& world, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.Step(world.time().fixedStep());
    }
    return done();
}

}  // namespace testing_support
