// OpenGL ES 3.0 only: the same calls run on WebGL 2.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace render {

/// A program handed to the driver to compile and link, its result not read
/// yet. Drivers, and a browser's GPU process above all, compile in the
/// background until the first status query, which waits for them: start
/// every program, do other work, then finish them.
class PendingProgram {
public:
    PendingProgram() = default;
    /// Starts compiling and linking `#version 300 es` sources; reads no status.
    PendingProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Frees what was never finished.
    ~PendingProgram();
    PendingProgram(const PendingProgram&) = delete;
    PendingProgram& operator=(const PendingProgram&) = delete;
    PendingProgram& operator=(PendingProgram&& other) noexcept;

    /// The linked program, or 0 with `error` naming the program, the shader
    /// at fault and the compiler's log. Frees the shaders; call once.
    [[nodiscard]] GLuint Finish(std::string& error);

private:
    void Release();

    const char* name_ = "unnamed";
    GLuint program_ = 0, vertex_ = 0, fragment_ = 0;
};

/// True when the GL context is lost. On the desktop it reads (and clears)
/// the GL error flags; in a browser it asks WebGL, which knows without a
/// round trip to the GPU process.
[[nodiscard]] bool ContextLost();

}  // namespace render
