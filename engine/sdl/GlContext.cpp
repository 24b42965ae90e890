// An OpenGL ES 3.0 context made through SDL, on the game's window or offscreen.
#include "engine/sdl/GlContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <stdexcept>

#include <GLES3/gl3.h>

namespace engine::sdl {
namespace {

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "GL error";
    }
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// Mesa unloads its driver (and LLVM with it) when the last context goes, and loads it again for
// the next: a capture, a test run or a benchmark makes several contexts, so the driver stays.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && (std::strstr(path, "_dri.so") || std::strstr(path, "libEGL_mesa") ||
                         std::strstr(path, "libgallium") || std::strstr(path, "libLLVM"))) {
                dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

// No multisampling: the renderer smooths edges with a filter of its own.
void GlContext::RequestAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<GlContext> GlContext::OnWindow(SDL_Window* window, std::string& error) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    KeepDriverLoaded();
    // The frame loop paces itself; waiting for the display's refresh as well would halve the rate.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<GlContext>(new GlContext(window, context, false, false));
}

std::unique_ptr<GlContext> GlContext::Offscreen() {
    const bool startVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startVideo) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start SDL's offscreen video: ") +
                                     SDL_GetError());
    }
    auto fail = [startVideo](const char* what) {
        const std::string reason = std::string(what) + SDL_GetError();
        if (startVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(reason);
    };
    // Frames are drawn into framebuffer objects of their own, so the window's needs nothing.
    RequestAttributes();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow("offscreen", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) fail("cannot make a window for offscreen drawing: ");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        fail("cannot make an OpenGL ES 3.0 context: ");
    }
    KeepDriverLoaded();
    return std::unique_ptr<GlContext>(new GlContext(window, context, true, startVideo));
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(context_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() const {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

std::string GlContext::rendererName() const {
    MakeCurrent();
    return GlString(GL_RENDERER);
}

std::string GlContext::versionName() const {
    MakeCurrent();
    return GlString(GL_VERSION);
}

bool RasterisesOnCpu() {
    const std::string renderer = GlString(GL_RENDERER);
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

std::string TakeGlErrors(const char* where) {
    std::string out;
    // A context that is lost can report errors for ever; a handful says enough.
    GLenum error = glGetError();
    for (int n = 0; error != GL_NO_ERROR && n < 8; ++n, error = glGetError()) {
        if (!out.empty()) out += ", ";
        out += ErrorName(error);
    }
    if (!out.empty() && where) out = std::string(where) + ": " + out;
    return out;
}

}  // namespace engine::sdl

// Under LeakSanitizer: the system libraries SDL drives (session bus, X, sound, GL drivers) keep
// caches for the life of the process, which are not this game's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libasound.so\n"
           "leak:libpulse\n"
           "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
