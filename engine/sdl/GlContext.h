// An OpenGL ES 3.0 context made through SDL, on the game's window or offscreen.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

// An OpenGL ES 3.0 context (GLSL ES 3.00) made through SDL, with the window it draws into. Two
// ways to have one: on a window of our own (SdlWindow; the window system's default framebuffer),
// or offscreen for frames that are read back (capture,
// recording, tests, benchmarks), on a hidden window of SDL's "offscreen" video driver, which
// gives EGL on Mesa's llvmpipe with no display and no GPU. An offscreen context starts SDL's
// video itself when nobody has, choosing the offscreen driver unless SDL_VIDEODRIVER names
// another, and stops it again when it goes.
// The context is current on the calling thread after making it; MakeCurrent() makes it so
// again when several live at once (every GL object is tied to the context it was made in). The
// GL functions are linked from libGLESv2 directly, so the same code runs on GLES3 phones.
// Not copyable.
class GlContext {
public:
    // The attributes a window made for GL must be created with (call before SDL_CreateWindow).
    static void RequestAttributes();
    // A context on `window` (made with SDL_WINDOW_OPENGL after RequestAttributes), or none with
    // `error` saying why. The window stays the caller's.
    static std::unique_ptr<GlContext> OnWindow(SDL_Window* window, std::string& error);
    // A context of its own for drawing into framebuffer objects; throws std::runtime_error
    // saying why when none can be had.
    static std::unique_ptr<GlContext> Offscreen();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void MakeCurrent() const;
    SDL_Window* window() const { return window_; }
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName() const;
    std::string versionName() const;

private:
    GlContext(SDL_Window* window, void* context, bool ownsWindow, bool ownsVideo)
        : window_(window), context_(context), ownsWindow_(ownsWindow), ownsVideo_(ownsVideo) {}

    SDL_Window* window_;
    void* context_;
    bool ownsWindow_;
    bool ownsVideo_;
};

// Whether the current context draws with a rasteriser that runs on the CPU (Mesa's llvmpipe or
// softpipe, SwiftShader), which gains from having work handed over early where a GPU would not.
bool RasterisesOnCpu();

// Every GL error raised since the last call, as "GL_INVALID_ENUM, ..." ("" when none), which
// clears them. `where` names the step for the message.
std::string TakeGlErrors(const char* where = nullptr);

}  // namespace engine::sdl
