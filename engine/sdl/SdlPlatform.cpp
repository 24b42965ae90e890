// SDL started for a windowed run: video, events, game controllers and, when possible, audio.
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine::sdl {

namespace {

bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// SDL falls back to a driver that draws nowhere when no display answers; a game window there
// would be invisible, so only the window systems the environment names are tried, unless the
// player picked a driver with SDL_VIDEODRIVER.
bool ChooseVideoDrivers(std::string& error) {
    if (IsSet("SDL_VIDEODRIVER")) return true;
    std::string drivers;
    if (IsSet("DISPLAY")) drivers = "x11";
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

void IgnoreAlsaComplaint(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA prints its own lines for every configuration step that
// fails before SDL reports one error, which the game words as its warning. SDL loads ALSA at run
// time, so the handler is set on the same library loaded here first; it stays loaded for the life
// of the process, so that the handler outlives SDL's own loading and unloading of it.
void SilenceAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler =
        reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreAlsaComplaint);
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Start(std::string& error) {
    if (!ChooseVideoDrivers(error)) return nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform);
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        platform->audio_ = true;
    } else {
        platform->audioError_ = SDL_GetError();
    }
    return platform;
}

SdlPlatform::~SdlPlatform() { SDL_Quit(); }

}  // namespace engine::sdl
