#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/sdl/SdlInput.h"

namespace engine::sdl {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.size.x, settings.size.y, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

glm::ivec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::UpdateSizes(SdlInput& input) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input.SetWindowSize({w, h}, pixelSize());
}

bool SdlWindow::PumpEvents(SdlInput& input) {
    // Sizes first: events already queued were made against the current size.
    UpdateSizes(input);
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes(input);
            continue;
        }
        input.Handle(event);
    }
    return quit;
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
}

}  // namespace engine::sdl
