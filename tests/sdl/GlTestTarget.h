#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

namespace testing_support {

// A GL ES 3.0 context on a hidden window (SDL's offscreen driver in the tests) drawing into a
// framebuffer of its own, with colour and depth, that tests read back.
class GlTestTarget {
public:
    GlTestTarget(int width, int height) : width_(width), height_(height) {
        MakeContext();
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    }
    ~GlTestTarget() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
    }
    GlTestTarget(const GlTestTarget&) = delete;
    GlTestTarget& operator=(const GlTestTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(float r, float g, float b) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, width_, height_);
        glClearColor(r, g, b, 1);
        glClearDepthf(1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The pixel at (x, y) from the bottom-left, as the camera's screen points count.
    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const {
        unsigned char p[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    // Set ISLAND_FRAME_DIR to keep the frames tests draw, to look at them.
    void Keep(const std::string& name) const {
        const char* dir = std::getenv("ISLAND_FRAME_DIR");
        if (!dir) return;
        std::vector<unsigned char> rows(static_cast<std::size_t>(width_ * height_ * 4));
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < height_; ++y)  // GL's rows run bottom-up
            std::memcpy(static_cast<unsigned char*>(image->pixels) + y * image->pitch,
                        rows.data() + static_cast<std::size_t>((height_ - 1 - y) * width_ * 4),
                        static_cast<std::size_t>(width_ * 4));
        IMG_SavePNG(image, (std::filesystem::path(dir) / (name + ".png")).c_str());
        SDL_FreeSurface(image);
    }

private:
    // One context for the whole test program, kept to its end: loading and unloading the GL
    // driver for every test costs more than the tests.
    static void MakeContext() {
        static SDL_GLContext context = [] {
            SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_Window* window = SDL_CreateWindow("test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window) throw std::runtime_error(SDL_GetError());
            SDL_GLContext made = SDL_GL_CreateContext(window);
            if (!made) throw std::runtime_error(SDL_GetError());
            return made;
        }();
        (void)context;
    }

    int width_, height_;
    GLuint buffers_[2] = {};
    GLuint framebuffer_ = 0;
};

}  // namespace testing_support
