// A linked GLSL ES 3.00 program of one vertex and one fragment shader.
#include "engine/sdl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::sdl {
namespace {

// GL's log length counts the terminating null and is 0 when there is no log, so the buffer holds
// at least one zero byte and reading it as a C string gives an empty string at worst. `program`
// picks the query because shaders and programs have separate calls.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed along because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log has to be copied out before the shader that owns it is deleted.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("the " +
                                 std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader of " + std::string(name) + " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The destructor does not run for a constructor that throws, so the vertex shader is released
    // by hand before the error goes on.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it: GL keeps it until the program itself goes, so
    // neither name has to be stored, whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = InfoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("the shaders of " + std::string(name) + " do not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace engine::sdl
