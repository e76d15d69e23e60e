// Shader programs are checked once they are all handed over; a fault names
// the program, the shader at fault and what the compiler said.
#include "GlFixture.h"

#include "render/Gl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ShaderPrograms = render_test::GlFixture;

constexpr const char* kVertex = "#version 300 es\nout vec2 v_uv;\nvoid main() { v_uv = vec2(0.0); gl_Position = vec4(0.0); }\n";
constexpr const char* kFragment =
    "#version 300 es\nprecision mediump float;\nin vec2 v_uv;\nout vec4 o;\nvoid main() { o = vec4(v_uv, 0.0, 1.0); }\n";

TEST_F(ShaderPrograms, AFaultNamesTheProgramAndTheShaderAtFault) {
    const struct {
        const char* vertex;
        const char* fragment;
        const char* expected;
    } cases[] = {
        {"#version 300 es\nvoid main() { gl_Position = nonsense; }\n", kFragment, "broken vertex shader: "},
        {kVertex, "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = 1; }\n",
         "broken fragment shader: "},
        // Both compile; the fragment shader reads what the vertex shader never writes.
        {kVertex, "#version 300 es\nprecision mediump float;\nin vec3 v_normal;\nout vec4 o;\nvoid main() { o = vec4(v_normal, 1.0); }\n",
         "broken program: "},
    };
    // All started before any is finished, as the renderer does.
    render::PendingProgram pending[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) pending[i] = render::PendingProgram("broken", cases[i].vertex, cases[i].fragment);
    render::PendingProgram good("good", kVertex, kFragment);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string error;
        EXPECT_EQ(pending[i].Finish(error), 0u) << cases[i].expected;
        EXPECT_EQ(error.rfind(cases[i].expected, 0), 0u) << error;
        EXPECT_GT(error.size(), std::string(cases[i].expected).size()) << "no compiler log: " << error;
    }
    std::string error;
    const GLuint program = good.Finish(error);
    EXPECT_NE(program, 0u);
    EXPECT_EQ(error, "");
    glDeleteProgram(program);
}

}  // namespace
