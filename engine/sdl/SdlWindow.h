#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Window;

namespace engine::sdl {

class SdlInput;

struct WindowSettings {
    std::string title = "Island Shop";
    glm::ivec2 size{540, 960};  // in the window system's units
    bool fullscreen = false;    // on the desktop's own resolution
};

// The game's one window and the renderer that draws into it: resizable, with a hardware
// renderer when the machine has one and the software renderer otherwise. The renderer does not
// wait for the display's refresh; the frame loop paces itself to the game's frame rate.
// The window appears with its first presented frame, so nobody sees (or clicks) it before the
// game has drawn. Needs a started SdlPlatform, which must outlive it.
class SdlWindow {
public:
    // The open window, or none with `error` saying why.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The size of what is drawn, in pixels (larger than the window's size on high-density screens).
    glm::ivec2 pixelSize() const;

    // Takes every event waiting: pointer and keyboard events go to `input`, whose window sizes
    // are kept current. Returns true when the player asked to quit (closed the window, or Ctrl+C).
    bool PumpEvents(SdlInput& input);
    void Present();

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    void UpdateSizes(SdlInput& input) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool shown_ = false;
};

}  // namespace engine::sdl
