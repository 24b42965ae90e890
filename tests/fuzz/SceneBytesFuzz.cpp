// The scene loader over any bytes, with the game's own prefabs and assets to refer to.
#include <cstdint>
#include <string_view>

#include "tests/fuzz/support/FuzzAssets.h"
#include "tests/fuzz/support/SceneCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::CheckScene(fuzz_support::GameAssetDir(),
                             std::string_view(reinterpret_cast<const char*>(data), size),
                             "assets/scenes/Fuzzed.json");
    return 0;
}
