// OpenGL ES 3.0 only: the same calls run on WebGL 2.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace render {

/// Compiles and links a program from `#version 300 es` sources. 0 with
/// `error` naming the program and the compiler's log on failure.
[[nodiscard]] GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                                  std::string& error);

/// Reads and clears the GL error flags: true when the context is lost.
[[nodiscard]] bool CheckContextLost(std::string& lastError);

}  // namespace render
