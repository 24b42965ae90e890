// Where the renderer draws a frame: a framebuffer with colour and depth in one GL context.
#pragma once

#include <glm/vec2.hpp>

namespace engine::sdl {

class GlContext;

// Where the renderer draws a frame: a framebuffer with colour and depth in one GL context, the
// window's or one of our own. Begin makes the context current and binds the framebuffer to draw
// into; End finishes the frame there (resolving multisampled pixels), issuing GL calls only, so
// nothing waits for the rasteriser before a read-back or a swap asks for the pixels.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual const GlContext& context() const = 0;
    // Binds the framebuffer; its size in pixels.
    virtual glm::ivec2 BeginFrame() = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine::sdl
