#include "engine/sdl/EdgeSmoother.h"

#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>

#include "engine/sdl/GlProgram.h"

namespace engine::sdl {
namespace {

// One triangle over the whole target, its corners from the vertex number alone.
constexpr const char* kVertexShader = R"(#version 300 es
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Lottes' FXAA in its small form: find the edge's direction from the luma of the four diagonal
// neighbours and average along it, falling back to the narrower average when the wider one
// overshoots the local contrast.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D world;
uniform vec2 texel;
in vec2 uv;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(world, uv).rgb;
    float lNW = luma(texture(world, uv + vec2(-1.0, -1.0) * texel).rgb);
    float lNE = luma(texture(world, uv + vec2(1.0, -1.0) * texel).rgb);
    float lSW = luma(texture(world, uv + vec2(-1.0, 1.0) * texel).rgb);
    float lSE = luma(texture(world, uv + vec2(1.0, 1.0) * texel).rgb);
    float lM = luma(centre);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.04, lMax * 0.125)) {
        fragColour = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * texel;
    vec3 narrow = 0.5 * (texture(world, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                         texture(world, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = narrow * 0.5 + 0.25 * (texture(world, uv - dir * 0.5).rgb + texture(world, uv + dir * 0.5).rgb);
    float lWide = luma(wide);
    fragColour = vec4((lWide < lMin || lWide > lMax) ? narrow : wide, 1.0);
}
)";

}  // namespace

EdgeSmoother::EdgeSmoother()
    : program_(std::make_unique<GlProgram>("the edge filter", kVertexShader, kFragmentShader)) {
    glGenFramebuffers(1, &framebuffer_);
    glGenVertexArrays(1, &emptyArray_);
    glUseProgram(program_->id());
    glUniform1i(program_->Uniform("world"), 0);
}

EdgeSmoother::~EdgeSmoother() {
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteVertexArrays(1, &emptyArray_);
}

void EdgeSmoother::Resize(glm::ivec2 size) {
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the world's framebuffer of " + std::to_string(size.x) + " x " +
                                 std::to_string(size.y) + " cannot be made");
    size_ = size;
}

void EdgeSmoother::Begin(glm::ivec2 size) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target_);
    if (size != size_) Resize(size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size.x, size.y);
}

void EdgeSmoother::Finish(FrameStats& stats) {
    // Only colour matters from here on: telling GL so spares a tiler writing the depth back.
    const GLenum depth = GL_DEPTH_ATTACHMENT;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_->id());
    glUniform2f(program_->Uniform("texel"), 1.0f / static_cast<float>(size_.x), 1.0f / static_cast<float>(size_.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    stats.Add(1);
}

}  // namespace engine::sdl
