// The framebuffer the world is drawn into before its edges are smoothed onto the target.
#include "engine/sdl/SceneTarget.h"

#include <stdexcept>
#include <string>

namespace engine::sdl {

// Owns an off-screen colour texture and two depth textures that swap roles. Begin rebuilds them on
// a new size or else swaps the pair, then attaches the current one. ReadableDepth hands out the
// other, filling it first when needed. Call Begin once a frame, before ReadableDepth, because each
// call at an unchanged size swaps again.
SceneTarget::~SceneTarget() { Free(); }

void SceneTarget::Free() {
    // GL ignores the name 0, so this also works before the first Make.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    framebuffer_ = colour_ = 0;
    for (DepthTarget& depth : depth_) depth.Free();
}

void SceneTarget::Make(glm::ivec2 size) {
    Free();
    size_ = size;
    // The new depth textures hold no frame yet, so ReadableDepth copies until the next Begin at
    // this size.
    hasBefore_ = false;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    bool made = true;
    // Make is called before `&& made` is tested, so a failure of the first does not skip the
    // second.
    for (DepthTarget& depth : depth_)
        made = depth.Make(size.x, size.y, DepthTarget::Reading::Plain) && made;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_[0].texture,
                           0);
    if (!made || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the world's framebuffer of " + std::to_string(size.x) + " x " +
                                 std::to_string(size.y) + " cannot be made");
}

void SceneTarget::Begin(glm::ivec2 size) {
    if (size != size_) {
        Make(size);
    } else {
        hasBefore_ = true;
        current_ ^= 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depth_[current_].texture, 0);
    glViewport(0, 0, size.x, size.y);
}

GLuint SceneTarget::ReadableDepth(bool thisFrame, FrameStats& stats) {
    const DepthTarget& other = depth_[current_ ^ 1];
    if (thisFrame || !hasBefore_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.framebuffer);
        stats.Time([this] {
            // GL allows only GL_NEAREST when blitting depth.
            glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        });
        // The blit left the other depth's framebuffer bound for drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    return other.texture;
}

}  // namespace engine::sdl
