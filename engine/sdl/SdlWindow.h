// The game's one resizable window and the OpenGL ES context that draws into it.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/sdl/RenderTarget.h"

struct SDL_Window;

namespace engine::sdl {

class SdlInput;

struct WindowSettings {
    std::string title = "Island Shop";
    glm::ivec2 size{540, 960};  // in the window system's units
    bool fullscreen = false;    // on the desktop's own resolution
};

class GlContext;

// The game's one window and the OpenGL ES 3.0 context that draws into it: resizable. Swaps do not
// wait for the display's refresh; the frame loop paces itself to the game's frame rate. The window
// appears with its first presented frame, so nobody sees (or clicks) it before the game has drawn.
// Needs a started SdlPlatform, which must outlive it.
class SdlWindow final : public RenderTarget {
public:
    // The open window, or none with `error` saying why.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    const GlContext& context() const override { return *context_; }
    glm::ivec2 BeginFrame() override;
    void EndFrame() override {}
    // The size of what is drawn, in pixels (larger than the window's size on high-density screens).
    glm::ivec2 pixelSize() const;

    // Takes every event waiting: pointer and keyboard events go to `input`, whose window sizes
    // are kept current. Returns true when the player asked to quit (closed the window, or Ctrl+C).
    bool PumpEvents(SdlInput& input);
    void Present();

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<GlContext> context);
    void UpdateSizes(SdlInput& input) const;

    SDL_Window* window_;
    std::unique_ptr<GlContext> context_;
    bool shown_ = false;
};

}  // namespace engine::sdl
