// The game's one resizable window and the OpenGL ES context that draws into it.
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <GLES3/gl3.h>

#include "engine/sdl/GlContext.h"
#include "engine/sdl/SdlInput.h"

namespace engine::sdl {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // Created hidden; Present shows the window after its first swap.
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Comes before SDL_CreateWindow because SDL reads the GL attributes while creating an OpenGL
    // window; set later they would not affect this one.
    GlContext::RequestAttributes();
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.size.x, settings.size.y, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlContext> context = GlContext::OnWindow(window, error);
    // No SdlWindow owns the raw window yet, so it has to be destroyed by hand here.
    if (!context) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(context)));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<GlContext> context)
    : window_(window), context_(std::move(context)) {}

SdlWindow::~SdlWindow() {
    // The context goes while its window still exists. Left to the member's own destruction, it
    // would go only after this body had destroyed the window.
    context_.reset();
    SDL_DestroyWindow(window_);
}

glm::ivec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::BeginFrame() {
    context_->MakeCurrent();
    const glm::ivec2 size = pixelSize();
    // Framebuffer 0 is the window's own; an earlier pass may have left another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    return size;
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
    // The loop keeps going after a quit request, so the queue is emptied and the input still gets
    // the remaining events.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            // Updated in the middle of the queue, so that pointer events after the resize are
            // converted with the new size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes(input);
            continue;
        }
        input.Handle(event);
    }
    return quit;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
}

}  // namespace engine::sdl
