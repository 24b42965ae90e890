// Smooth edges for the world by a post filter that blends the stair-steps of high-contrast edges.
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

// Each pixel on a high-contrast edge leans toward its neighbour across the edge, by how much
// the edge stands out against the local contrast: the stair-steps of a slanted edge become a
// ramp. Five unfiltered reads a pixel, which a rasteriser on the CPU can afford where the
// filtered reads of FXAA proper cost more than the whole world.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D world;
uniform ivec2 last;  // the highest pixel coordinates
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(ivec2 p) { return texelFetch(world, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = at(p);
    vec3 north = at(p + ivec2(0, 1)), south = at(p - ivec2(0, 1));
    vec3 east = at(p + ivec2(1, 0)), west = at(p - ivec2(1, 0));
    float lM = luma(centre), lN = luma(north), lS = luma(south), lE = luma(east), lW = luma(west);
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = lMax - lMin;
    if (range < max(0.05, lMax * 0.15)) {
        fragColour = vec4(centre, 1.0);
        return;
    }
    // How far the centre stands from its neighbours' mean, against the local range: 1 on a lone
    // step of a stair, small along the straight run of an edge.
    float lean = clamp(abs((lN + lS + lE + lW) * 0.25 - lM) / range, 0.0, 1.0);
    lean = lean * lean * (3.0 - 2.0 * lean) * 0.5;
    bool acrossRows = abs(lN + lS - 2.0 * lM) >= abs(lE + lW - 2.0 * lM);
    vec3 other = acrossRows ? (abs(lN - lM) >= abs(lS - lM) ? north : south)
                            : (abs(lE - lM) >= abs(lW - lM) ? east : west);
    fragColour = vec4(mix(centre, other, lean), 1.0);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
    glUniform2i(program_->Uniform("last"), size_.x - 1, size_.y - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    stats.Add(1);
}

}  // namespace engine::sdl
