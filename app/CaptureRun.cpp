// `island play --capture`: frames of the game rendered offscreen and written as numbered PNGs.
#include "app/CaptureRun.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "app/RunEnd.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

// Plays a scripted or plain game with no window and saves a numbered PNG after each drawn step.
// RunCapture launches the game, makes the output folder and hands the world to Capture, which
// loops step, draw, save. The loop ends at the frame limit, when RunEnd says so or when a level
// fails. The launch comes before the folder is made, so a bad scene or script leaves no folder
// behind.
std::string CaptureFrameName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", number);
    return name;
}

namespace {

bool MakeOutputDir(const std::filesystem::path& dir) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "island: cannot make the capture folder %s: %s\n", dir.c_str(),
                     failure ? failure.message().c_str() : "a file of that name is in the way");
        return false;
    }
    return true;
}

int Capture(engine::World& world, engine::ScriptedInput* input, const CaptureOptions& options) {
    engine::sdl::OffscreenTarget target(options.size.x, options.size.y);
    engine::sdl::WorldRenderer renderer(target, options.assetDir);
    // Set before the first step, so the world's screen has the size of the saved picture.
    world.Service<engine::Screen>().SetSize(options.size.x, options.size.y);
    const double step = world.time().fixedStep();
    RunEnd end(world);
    for (int frame = 1; frame <= options.frames && !end.Due(); ++frame) {
        world.Step(step);
        // A failed level stops the run before drawing, so the failing step leaves no frame.
        if (end.levelFailed()) break;
        if (input) LogScriptErrors(*input, world);
        renderer.Draw(world);
        const std::filesystem::path file = options.outputDir / CaptureFrameName(frame);
        if (!target.SavePng(file)) {
            std::fprintf(stderr, "island: cannot write the frame %s\n", file.c_str());
            end.Finish();  // the game played up to here: its save is flushed all the same
            return 1;
        }
    }
    return end.Finish();
}

}  // namespace

int RunCapture(const CaptureOptions& options) {
    std::optional<ScriptedGame> game = LaunchScripted(
        {options.assetDir, options.saveDir, options.scene, options.seed, options.debug},
        options.script);
    if (!game) return 2;
    if (!MakeOutputDir(options.outputDir)) return 1;
    engine::World& world = *game->world;
    // Stays 1 when Capture throws; the catch then flushes the save itself, since end.Finish() was
    // not reached.
    int code = 1;
    try {
        code = Capture(world, game->input.get(), options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "island: cannot render frames: %s\n", e.what());
        world.prefs().Flush();
    }
    return code;
}
