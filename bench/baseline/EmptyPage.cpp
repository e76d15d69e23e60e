// The web start-up and size baseline: an empty Emscripten GLFW + WebGL 2
// page that clears once in its first animation frame and marks it as the
// game does ('brellow-first-frame'), measured beside the game by
// bench/web/bench.mjs (built by bench/web/build-baseline.sh).
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>

namespace {

void FirstFrame() {
    glClearColor(0.2f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EM_ASM(performance.mark('brellow-first-frame'));
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(360, 640, "baseline", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    emscripten_set_main_loop(FirstFrame, 0, false);
    return 0;
}
