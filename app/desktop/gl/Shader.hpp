// A linked GLSL program with its uniform locations looked up by name.
#pragma once

#include <string>

#include "app/desktop/gl/Gl.hpp"

namespace desktop::gl {

class Shader {
public:
    // Compiles and links; throws std::runtime_error with the driver's log and the program's name.
    Shader(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }
    // -1 when the uniform is absent or optimised away; glUniform* ignores -1.
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace desktop::gl
