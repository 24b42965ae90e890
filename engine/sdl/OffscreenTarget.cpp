// A frame drawn offscreen and read back as pixels, for captures, recordings, tests and benchmarks.
#include "engine/sdl/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>

#include "engine/sdl/GlContext.h"

namespace engine::sdl {
namespace {

// Leaves the renderbuffer bound. A sample count of 0 takes the plain call, which gives
// single-sampled storage.
void Storage(GLuint renderbuffer, int samples, GLenum format, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height, int samples)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("offscreen target: size " + std::to_string(width) + " x " +
                                 std::to_string(height) + " must be positive");
    }
    // Has to come before the first GL call; the queries and objects below rely on this context
    // being current.
    context_ = GlContext::Offscreen();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a driver limit of 4, a request for 8 becomes 4 and a negative one becomes 0.
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));

    glGenRenderbuffers(3, renderbuffers_);
    glGenFramebuffers(1, &resolvedFramebuffer_);
    Storage(renderbuffers_[2], 0, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[2]);
    // A multisampled renderbuffer cannot be read back directly, so drawing then gets a framebuffer
    // of its own and EndFrame resolves it into the other. Otherwise both names mean one
    // framebuffer, and `renderbuffers_[0]` is left without storage.
    if (samples_ > 0) {
        glGenFramebuffers(1, &drawFramebuffer_);
        Storage(renderbuffers_[0], samples_, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[0]);
    } else {
        drawFramebuffer_ = resolvedFramebuffer_;
    }
    // Depth needs the same sample count as the colour beside it, or the framebuffer is incomplete.
    // Either branch above leaves the draw framebuffer bound, so depth is attached to that one.
    Storage(renderbuffers_[1], samples_, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    // The status concerns the framebuffer still bound, the one drawn into. Errors are collected as
    // well, because a failed storage call is reported through them.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const std::string errors = TakeGlErrors();
    if (status != GL_FRAMEBUFFER_COMPLETE || !errors.empty()) {
        throw std::runtime_error("offscreen target: the framebuffer of " + std::to_string(width) +
                                 " x " + std::to_string(height) + " cannot be made (status " +
                                 std::to_string(status) + (errors.empty() ? "" : ", " + errors) +
                                 ")");
    }
    shown_ = {width, height,
              std::vector<std::uint8_t>(
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)};
}

OffscreenTarget::~OffscreenTarget() {
    // Deletes act on whichever context is current, and another may have become so since the last
    // frame. `context_` is a member, so it outlives this body.
    context_->MakeCurrent();
    // Without multisampling both fields hold the same name, which is deleted once, below.
    if (drawFramebuffer_ != resolvedFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteFramebuffers(1, &resolvedFramebuffer_);
    glDeleteRenderbuffers(3, renderbuffers_);
}

glm::ivec2 OffscreenTarget::BeginFrame() {
    context_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width_, height_);
    // Makes the next question about pixels read the new frame instead of the copy kept from the
    // last.
    pixelsRead_ = false;
    return {width_, height_};
}

void OffscreenTarget::EndFrame() {
    // Without multisampling the frame was drawn straight into the framebuffer that is read back.
    if (drawFramebuffer_ == resolvedFramebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
    // Resolving samples requires source and destination rectangles to be equal. Only colour is
    // copied, as depth is never read back.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
}

void OffscreenTarget::ReadPixelsBottomUp(std::uint8_t* out) const {
    context_->MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    // A row is width x 4 bytes, a multiple of 4 at any width, so this alignment adds no padding
    // and `out` is filled without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Reads go back to the draw framebuffer, the binding BeginFrame and EndFrame leave behind.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
}

const std::vector<std::uint8_t>& OffscreenTarget::Pixels() const {
    std::vector<std::uint8_t>& pixels = shown_.pixels;
    if (pixelsRead_) return pixels;
    ReadPixelsBottomUp(pixels.data());
    // GL counts rows from the bottom; pictures count them from the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in, and stops halfway because going on would swap them back.
    // With 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    pixelsRead_ = true;
    return pixels;
}

Rgba OffscreenTarget::PixelAt(int x, int y) const {
    // Called for its effect: it brings `shown_` up to date before the lookup.
    Pixels();
    return shown_.PixelAt(x, y);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& path) const {
    // SDL asks for a non-const pointer. The surface borrows these pixels instead of copying them,
    // so they must stay in place until it is freed.
    auto* data = const_cast<std::uint8_t*>(Pixels().data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(data, width_, height_, 32, width_ * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    // A surface that could not be made counts as a failed save, and SDL_GetError then gives the
    // reason for either case.
    const bool saved = surface && IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!saved)
        std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
    // Frees only the surface, not the borrowed pixels, and accepts null when none was made.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine::sdl
