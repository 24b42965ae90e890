// The game in a desktop window, in real time, with pointer, keyboard, sound and rumble.
#include "app/WindowRun.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/Launch.h"
#include "app/LoadErrorScreen.h"
#include "app/RunEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlHapticsBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

namespace {

// What a game that sets no frame rate gets, as on the phones it was made for.
constexpr int kDefaultFrameRate = 60;

// Asked again before every shown frame, so a changed target takes effect on the next one. A target
// of zero or less gives 60; the result is therefore always positive and can be divided by.
int FrameRate(engine::World& world) {
    const int target = world.time().targetFrameRate();
    return target > 0 ? target : kDefaultFrameRate;
}

// Steps `world` `speed` times a shown frame until the window closes or `done` says so.
template <class Done>
void ShowUntil(engine::World& world, engine::sdl::SdlWindow& window, engine::sdl::SdlInput& input,
               engine::sdl::WorldRenderer& renderer, int speed, Done done) {
    engine::sdl::FramePacer pacer;
    auto& screen = world.Service<engine::Screen>();
    world.SetInputSource(&input);
    for (;;) {
        const int rate = FrameRate(world);
        double delta = pacer.NextFrame(rate);
        // Without a measured time the frame counts as one nominal frame, 1/60 s at a rate of 60,
        // so the world is never stepped by zero or backwards.
        if (delta <= 0) delta = 1.0 / rate;
        // Events come before the step, so the game sees this frame's input. A closed window
        // returns at once, with no further step or drawing.
        if (window.PumpEvents(input)) return;
        const glm::ivec2 pixels = window.pixelSize();
        screen.SetSize(pixels.x, pixels.y);
        // Each pass gets the whole delta, not a share of it: at speed 2 and 1/60 s the world moves
        // on 2/60 s. `done` is asked after each step, so no step follows the one that ended the
        // run, and that last frame is not drawn.
        for (int i = 0; i < speed; ++i) {
            world.Step(delta);
            if (done()) return;
        }
        renderer.Draw(world);
        window.Present();
    }
}

// The loader's message stays on screen until the player quits; the game's world is left as it is.
void ShowLoadError(const std::string& message, engine::sdl::SdlWindow& window,
                   engine::sdl::SdlInput& input, engine::sdl::WorldRenderer& renderer) {
    // A second world with its own RunEnd: the first one has already come due and would end this
    // loop after a single step.
    engine::World screen(engine::WorldSettings{});
    const LoadErrorScreen& quit = LoadErrorScreen::Build(screen, message);
    RunEnd end(screen);
    ShowUntil(screen, window, input, renderer, 1, [&] { return quit.quitClicked() || end.Due(); });
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    std::string error;
    // Locals are destroyed in reverse order, so the platform, made first, outlives the window, the
    // input and the renderer.
    std::unique_ptr<engine::sdl::SdlPlatform> platform = engine::sdl::SdlPlatform::Start(error);
    if (!platform) {
        std::fprintf(stderr,
                     "island: no display to open a window on (%s); play without one with `island "
                     "play --headless`, "
                     "or render frames to PNG files with `island play --capture DIR --frames N`\n",
                     error.c_str());
        return 2;
    }
    engine::sdl::WindowSettings settings;
    settings.size = options.size;
    settings.fullscreen = options.fullscreen;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "island: cannot open the window: %s\n", error.c_str());
        return 1;
    }

    // Declared before the world, which is given a pointer to it in ShowUntil and so must be
    // destroyed first.
    engine::sdl::SdlInput input;
    std::unique_ptr<engine::World> world =
        Launch({options.assetDir, options.saveDir, options.scene, options.seed, options.debug});
    if (!world) return 2;
    world->Service<engine::AudioSystem>().SetBackend(
        std::make_unique<engine::sdl::SdlAudioBackend>(world->log()));
    world->Service<engine::Haptics>().SetBackend(
        std::make_unique<engine::sdl::SdlHapticsBackend>());
    engine::sdl::WorldRenderer renderer(*window, options.assetDir);

    RunEnd end(*world);
    // A speed below 1 runs as 1. With 0 the loop would never step the world or ask `end`, and only
    // closing the window would leave it.
    ShowUntil(*world, *window, input, renderer, options.speed < 1 ? 1 : options.speed,
              [&] { return end.Due(); });
    // The message is read from the game's world, which is still alive here. The exit code also
    // comes from the game's `end`, whatever closed the error screen.
    if (end.levelFailed()) ShowLoadError(world->scenes().loadFailure(), *window, input, renderer);
    return end.Finish();
}
