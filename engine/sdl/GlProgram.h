// A linked GLSL ES 3.00 program of one vertex and one fragment shader.
#pragma once

#include <string>
#include <string_view>

#include <GLES3/gl3.h>

namespace engine::sdl {

// A linked GLSL ES 3.00 program made of one vertex and one fragment shader. Construction throws
// std::runtime_error with the compiler's log and the program's name when a stage does not compile
// or the program does not link: shaders are ours, so that is a fault in our build, not in data.
// Needs a current GL context for its whole life. Not copyable.
class GlProgram {
public:
    GlProgram(std::string_view name, std::string_view vertexSource,
              std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 for a uniform the program does not use (GL ignores those).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine::sdl
