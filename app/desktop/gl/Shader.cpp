/*
 * Builds a GLSL program from two sources: each stage is compiled, both are attached and linked,
 * and only the program object outlives the constructor. A failed compile or link deletes the GL
 * objects made so far, then throws with the driver's log. A current GL context is needed
 * throughout, for the destructor too.
 */
#include "app/desktop/gl/Shader.hpp"

#include <stdexcept>
#include <vector>

#include "app/desktop/Platform.hpp"

namespace desktop::gl {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL. At least one zeroed char is kept, so a missing
    // log reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    // The platform's version line first: the same programs compile as GLSL 3.30 and GLSL ES 3.00.
    const char* parts[] = {platform::kGlslPrologue, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return shader;
}

}  // namespace

Shader::Shader(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // freed here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // While attached, the shaders are only flagged for deletion; the driver frees them along with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader '" + name + "' does not link: " + log);
    }
}

Shader::~Shader() { glDeleteProgram(program_); }

}  // namespace desktop::gl
