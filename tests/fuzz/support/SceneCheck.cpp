// Reads a scene from text as the game does and holds the loader to its contract.
#include "tests/fuzz/support/SceneCheck.h"

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace fuzz_support {

void CheckScene(const std::filesystem::path& assetDir, std::string_view text,
                std::string_view fileName) {
    const engine::SceneReadResult result = engine::ReadSceneText(assetDir, text, fileName);
    // Comparing the two conditions catches both mistakes: data handed out along with problems, and
    // a refusal that gives no reason.
    Require((result.data != nullptr) == result.problems.empty(),
            "a scene gives data exactly when it has no problems");
    // The second accepted prefix is for a closing line that stands for further problems and names
    // no file.
    for (const std::string& problem : result.problems)
        Require(problem.starts_with(fileName) || problem.starts_with("... and "),
                "a problem names the file: " + problem);
    if (!result.data) return;

    engine::WorldSettings settings;
    settings.assetDir = assetDir;
    // A fixed seed makes a saved input replay with the same random draws.
    settings.seed = 7;
    engine::World world(settings);
    world.log().SetEchoToStderr(false);
    engine::BuildScene(world, *result.data);
    // Building alone runs no frame, so one fixed step is taken to exercise the accepted objects.
    world.Step(world.time().fixedStep());
}

}  // namespace fuzz_support
