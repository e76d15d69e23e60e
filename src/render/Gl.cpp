#include "render/Gl.h"

namespace render {
namespace {

constexpr GLenum kContextLost = 0x0507;       // GL_CONTEXT_LOST (robustness)
constexpr GLenum kContextLostWebGl = 0x9242;  // CONTEXT_LOST_WEBGL

GLuint Compile(const char* name, GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        error = std::string(name) + ": cannot create a shader (no GL context?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + " program: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool CheckContextLost(std::string& lastError) {
    bool lost = false;
    // Bounded: a lost context may keep reporting.
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (e == kContextLost || e == kContextLostWebGl) {
            lost = true;
            break;
        }
        if (lastError.empty()) lastError = "GL error " + std::to_string(e);
    }
    return lost;
}

}  // namespace render
