// The busiest level for rendering benchmarks: the bigger island with everything bought, 45 s in.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

namespace bench_support {

// The shipped assets, found from this source file.
std::filesystem::path AssetDir();

// The level with the most on screen, the bigger island, with every point, station, worker and
// island upgrade bought, 45 seconds in: customers queue and workers carry. None when it does not
// start.
std::unique_ptr<engine::World> BusiestLevel();

}  // namespace bench_support
