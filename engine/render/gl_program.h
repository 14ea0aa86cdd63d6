#pragma once
// A linked GL shader program built from vertex and fragment sources that follow a run-time
// preamble (the #version line and precisions). Uniform locations are looked up once each.
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "engine/render/gl.h"

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message in `error`.
    bool build(const std::string& preamble, const char* vertexSource, const char* fragmentSource, const char* label,
               std::string& error);
    void use() const { glUseProgram(id_); }
    GLint location(const char* name);

    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, glm::vec2 v) { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, glm::vec3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, glm::vec4 v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
    void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace eng
