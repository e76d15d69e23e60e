/*
 * Builds GL programs in two steps and detects a lost context. The PendingProgram constructor
 * starts compiling and linking without asking for the result, so several programs can be started
 * before Finish is called on the first and has to wait. Until then the object owns the program and
 * both shaders; Finish hands the program to the caller.
 */
#include "render/Gl.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace render {
namespace {

GLuint StartShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// The compiler's complaint about `shader`, or empty when it compiled.
std::string CompileFault(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    // Zeroed so that a driver that writes nothing leaves an empty string, which the fallback text
    // replaces.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log[0] ? log : "no compiler log";
}

}  // namespace

PendingProgram::PendingProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : name_(name), vertex_(StartShader(GL_VERTEX_SHADER, vertexSource)),
      fragment_(StartShader(GL_FRAGMENT_SHADER, fragmentSource)) {
    // With a shader missing nothing is linked; Finish turns this into the error message.
    if (!vertex_ || !fragment_) return;
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
}

PendingProgram::~PendingProgram() {
    glDeleteProgram(program_);
    Release();
}

// Frees what this object held, then takes the other's handles and leaves zeros behind, so no
// handle is deleted twice.
PendingProgram& PendingProgram::operator=(PendingProgram&& other) noexcept {
    if (this != &other) {
        glDeleteProgram(program_);
        Release();
        name_ = other.name_;
        program_ = std::exchange(other.program_, 0);
        vertex_ = std::exchange(other.vertex_, 0);
        fragment_ = std::exchange(other.fragment_, 0);
    }
    return *this;
}

void PendingProgram::Release() {
    // Deleting 0 is a no-op; an attached shader goes with its program.
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
}

// Returns a program the caller must delete, or 0 with `error` set. A second call fails, as the
// first one gives up the shaders.
GLuint PendingProgram::Finish(std::string& error) {
    const std::string name = name_;
    bool failed = true;
    if (!vertex_ || !fragment_ || !program_) {
        error = name + ": cannot create a shader (no GL context?)";
    } else {
        // The one query that waits for the compiler; the rest answer at once.
        GLint linked = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        failed = linked != GL_TRUE;
        if (failed) {
            // The link status alone does not say which stage failed, so the shaders are asked
            // first and the program's own log comes last.
            if (std::string fault = CompileFault(vertex_); !fault.empty()) {
                error = name + " vertex shader: " + fault;
            } else if (fault = CompileFault(fragment_); !fault.empty()) {
                error = name + " fragment shader: " + fault;
            } else {
                char log[1024] = {};
                glGetProgramInfoLog(program_, sizeof log, nullptr, log);
                error = name + " program: " + log;
            }
        }
    }
    // Only now, because CompileFault still needs the shaders.
    Release();
    // Clearing the member keeps the destructor from deleting a program the caller now owns.
    GLuint program = std::exchange(program_, 0);
    if (failed) {
        glDeleteProgram(program);
        program = 0;
    }
    return program;
}

bool ContextLost() {
#ifdef __EMSCRIPTEN__
    return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
#else
    constexpr GLenum kContextLostError = 0x0507;  // GL_CONTEXT_LOST (robustness)
    // Bounded: a lost context may keep reporting.
    for (int i = 0; i < 8; ++i) {
        // Each call also clears the error it returns, so errors pending from earlier GL calls are
        // used up here.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return false;
        if (e == kContextLostError) return true;
    }
    return false;
#endif
}

}  // namespace render
