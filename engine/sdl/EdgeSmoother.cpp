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
// the edge stands out against its largest step to a neighbour: the stair-steps of a slanted edge
// become a ramp. Five unfiltered reads a pixel, which a rasteriser on the CPU can afford where the
// filtered reads of FXAA proper cost more than the whole world. llvmpipe runs every line of this
// for every pixel (it shades blocks of pixels under masks, a branch skips nothing), so the test
// and the blend are written with as few operations as they need: the steps to the neighbours
// taken once, the largest of them standing in for the local range, and no early return.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D world;
uniform ivec2 last;  // the highest pixel coordinates
out vec4 fragColour;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
vec3 at(ivec2 p) { return texelFetch(world, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 centre = at(p);
    vec3 north = at(p + ivec2(0, 1)), south = at(p - ivec2(0, 1));
    vec3 east = at(p + ivec2(1, 0)), west = at(p - ivec2(1, 0));
    float lM = dot(centre, kLuma);
    // The steps in luma to the north, south, east and west neighbours.
    vec4 d = vec4(dot(north, kLuma), dot(south, kLuma), dot(east, kLuma), dot(west, kLuma)) - lM;
    vec4 a = abs(d);
    float largest = max(max(a.x, a.y), max(a.z, a.w));
    // How far the centre stands from its neighbours' mean, against its largest step: 1 on a lone
    // step of a stair, small along the straight run of an edge; nothing on a low-contrast edge.
    float lean = clamp(abs(dot(d, vec4(0.25))) / max(largest, 1.0 / 256.0), 0.0, 1.0);
    lean = lean * lean * (1.5 - lean) * float(largest >= 0.05 + lM * 0.15);
    vec3 other = abs(d.x + d.y) >= abs(d.z + d.w) ? (a.x >= a.y ? north : south)
                                                  : (a.z >= a.w ? east : west);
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
    stats.Time([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glBindVertexArray(0);
    stats.Add(1);
}

}  // namespace engine::sdl
