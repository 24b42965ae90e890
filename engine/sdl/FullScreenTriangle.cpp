// One triangle over the whole framebuffer, for passes that shade or copy every pixel.
#include "engine/sdl/FullScreenTriangle.h"

#include <GLES3/gl3.h>

namespace engine::sdl {

const char* FullScreenTriangle::VertexShader() {
    return R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

FullScreenTriangle::FullScreenTriangle() { glGenVertexArrays(1, &emptyArray_); }

FullScreenTriangle::~FullScreenTriangle() { glDeleteVertexArrays(1, &emptyArray_); }

void FullScreenTriangle::Draw(FrameStats& stats) const {
    glBindVertexArray(emptyArray_);
    stats.Time([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glBindVertexArray(0);
    stats.Add(1);
}

}  // namespace engine::sdl
