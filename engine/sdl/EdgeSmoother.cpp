// Smooth edges for the world by a post filter that blends the stair-steps of high-contrast edges.
#include "engine/sdl/EdgeSmoother.h"

#include "engine/sdl/GlProgram.h"

namespace engine::sdl {
namespace {

// Each pixel on a high-contrast edge leans toward its neighbour across the edge, by how much
// the edge stands out against its largest step to a neighbour: the stair-steps of a slanted edge
// become a ramp. Five unfiltered reads a pixel, which a rasteriser on the CPU can afford where the
// filtered reads of FXAA proper cost more than the whole world. llvmpipe runs every line of this
// for every pixel (it shades blocks of pixels under masks, a branch skips nothing), so the test
// and the blend are written with as few operations as they need: the steps to the neighbours
// taken once, the largest of them standing in for the local range, and no early return. Full
// precision on purpose: llvmpipe ran this filter in mediump at well over twice its cost in highp,
// 6-7 ms more of a 1080 x 1920 frame; a GPU's cost for one such pass is small either way.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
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
    : program_(std::make_unique<GlProgram>("the edge filter", FullScreenTriangle::VertexShader(),
                                           kFragmentShader)) {
    glUseProgram(program_->id());
    glUniform1i(program_->Uniform("world"), 0);
}

EdgeSmoother::~EdgeSmoother() = default;

void EdgeSmoother::Draw(GLuint world, glm::ivec2 size, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_->id());
    glUniform2i(program_->Uniform("last"), size.x - 1, size.y - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, world);
    triangle_.Draw(stats);
}

}  // namespace engine::sdl
