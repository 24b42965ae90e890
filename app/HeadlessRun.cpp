// One headless run of the game: a scene at the fixed step, input from a script if given.
#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Launch.h"
#include "app/RunEnd.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace {
// Both edges count as inside: on a screen 1080 wide, x = 1080 passes and 1081 does not. A NaN
// coordinate fails the comparisons and gives none.
std::optional<glm::vec2> OnScreen(engine::World& world, glm::vec2 point) {
    const auto& screen = world.Service<engine::Screen>();
    const bool inside = point.x >= 0 && point.y >= 0 &&
                        point.x <= static_cast<float>(screen.width()) &&
                        point.y <= static_cast<float>(screen.height());
    return inside ? std::optional(point) : std::nullopt;
}

std::unique_ptr<engine::ScriptedInput> ReadScriptedInput(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "island: cannot read the input script %s\n", file.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    engine::InputScript script = engine::ParseInputScript(text.str(), file.string());
    // Every problem is printed before giving up, so a script can be corrected in one go.
    for (const std::string& error : script.errors)
        std::fprintf(stderr, "island: %s\n", error.c_str());
    if (!script.ok()) return nullptr;
    return std::make_unique<engine::ScriptedInput>(std::move(script.events));
}
}  // namespace

std::optional<glm::vec2> ScreenPointOf(engine::World& world, std::string_view path) {
    const engine::GameObject* object = world.Find(path);
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    // A rect on a canvas already has its place in screen pixels, so the camera is not needed.
    // Without a canvas the object is treated as one in the world.
    if (const auto* rect = object->GetComponent<engine::RectTransform>(); rect && rect->canvas())
        return OnScreen(world, rect->ScreenRect().centre());
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    glm::vec3 at = object->transform().position();
    if (const auto* collider = object->GetComponent<engine::BoxCollider>())
        at = object->transform().TransformPoint(collider->center);
    const glm::vec3 screen = camera->WorldToScreenPoint(at);
    // A point behind the camera can still project to plausible x and y, so depth is tested first.
    // Written as a negation, the test also turns away NaN.
    if (!(screen.z > 0)) return std::nullopt;
    return OnScreen(world, {screen.x, screen.y});
}

std::optional<ScriptedGame> LaunchScripted(const LaunchOptions& launch,
                                           const std::optional<std::filesystem::path>& script) {
    ScriptedGame game;
    // Without a script the input stays null and the game still starts; a script that was given but
    // could not be read stops here, its problems already printed.
    if (script && !(game.input = ReadScriptedInput(*script))) return std::nullopt;
    game.world = Launch(launch);
    if (!game.world) return std::nullopt;
    if (game.input) {
        engine::World& world = *game.world;
        // The resolver and the world keep plain references to objects on the heap. Returning
        // `game` moves only the owning pointers, so these references stay valid as long as the
        // ScriptedGame lives.
        game.input->SetTargetResolver(
            [&world](std::string_view name) { return ScreenPointOf(world, name); });
        world.SetInputSource(game.input.get());
    }
    return game;
}

void LogScriptErrors(engine::ScriptedInput& input, engine::World& world) {
    for (const std::string& error : input.TakeErrors()) world.log().Warning(error);
}

int RunHeadless(const HeadlessOptions& options) {
    std::optional<ScriptedGame> game = LaunchScripted(
        {options.assetDir, options.saveDir, options.scene, options.seed, options.debug},
        options.script);
    if (!game) return 2;
    engine::World* world = game->world.get();
    // Null when no script was given, hence the test in the loop.
    engine::ScriptedInput* input = game->input.get();

    RunEnd end(*world);
    const double step = world->time().fixedStep();
    // Rounded, not truncated: with a step of 0.02, 10 seconds is meant to be 500 frames, and a
    // quotient just under 500 would otherwise lose one.
    const auto frames = std::llround(options.seconds / step);
    // The end is checked before each step, so once it is due no further frame is played. Zero
    // seconds plays none.
    for (long long i = 0; i < frames && !end.Due(); ++i) {
        world->Step(step);
        if (input) LogScriptErrors(*input, *world);
    }
    // A full run and one cut short both leave through here, so the exit code comes from one place.
    return end.Finish();
}
