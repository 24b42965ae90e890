// A frame drawn offscreen and read back as pixels, for captures, recordings, tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/sdl/Picture.h"
#include "engine/sdl/RenderTarget.h"
#include "engine/sdl/Rgba.h"

namespace engine::sdl {

class GlContext;

// A frame of width x height pixels drawn offscreen into GL framebuffer objects and read back
// (frame capture, recordings, tests, benchmarks), in a GL context of its own: no display
// needed. Colour (RGBA8) and depth (24 bits), multisampled with `samples` per pixel when asked
// (at most what the driver offers; the renderer smooths edges itself, so none by default),
// resolved to one sample at the end of each frame. The
// pixels are read back on the first question after a frame and kept until the next.
// Throws std::runtime_error when the context or framebuffers cannot be made, or for a size of
// zero or less. Not copyable.
class OffscreenTarget final : public RenderTarget {
public:
    OffscreenTarget(int width, int height, int samples = 0);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    const GlContext& context() const override { return *context_; }
    glm::ivec2 BeginFrame() override;
    void EndFrame() override;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    // The pixel at column x and row y counted from the TOP of the image (as in the PNG); a
    // point outside reads as all zero.
    Rgba PixelAt(int x, int y) const;
    // Every pixel, rows from the top, four bytes each (red, green, blue, alpha).
    const std::vector<std::uint8_t>& Pixels() const;
    // Every pixel into `out` (width x height x 4 bytes) as GL keeps them, rows from the BOTTOM:
    // for a consumer that can take the picture upside down, such as a video encoder told to turn
    // it, without the copy and the turn that Pixels() makes.
    void ReadPixelsBottomUp(std::uint8_t* out) const;
    // Writes the current picture as a PNG; false (with the reason on stderr) when it cannot.
    bool SavePng(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    int samples_ = 0;
    std::unique_ptr<GlContext> context_;
    unsigned drawFramebuffer_ = 0;  // multisampled, or the resolved one itself when samples_ is 0
    unsigned resolvedFramebuffer_ = 0;
    unsigned renderbuffers_[3] = {};  // drawn colour, depth, resolved colour
    mutable Picture shown_;           // the frame read back, rows from the top
    mutable bool pixelsRead_ = false;
};

}  // namespace engine::sdl
