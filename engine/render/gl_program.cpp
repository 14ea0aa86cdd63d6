/*
 * Compiles two shaders behind a shared preamble, links them, and caches uniform locations by name.
 * A failed stage returns false with the GL's log behind the caller's label, after deleting what
 * was created. build() has to succeed before the first location lookup, because the answers are
 * kept.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace eng {
namespace {

GLuint compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // Holds at least one zeroed byte, so text.data() is a terminated string even when the log
        // is empty.
        std::vector<char> text(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(text.size()), nullptr, text.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& preamble, const char* vertexSource, const char* fragmentSource,
                      const char* label, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, preamble + vertexSource, error);
    if (!vs) {
        error = std::string(label) + ": " + error;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, preamble + fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(label) + ": " + error;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes when the program does, so there
    // is nothing more to free later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {0};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        error = std::string(label) + ": link: " + text;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A name the program does not use gives -1, which is cached as well; glUniform calls ignore
    // that location.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace eng
