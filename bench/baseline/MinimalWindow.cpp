// The desktop start-up baseline: the least a window game must do before its
// first frame (GLFW, an OpenGL ES 3.0 context through EGL with the game's
// hints, one clear, one presented frame), measured beside `brellow` by
// bench/desktop-figures.sh.
//   baseline_window [--first-frame-report FILE]
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* report = argc == 3 && std::strcmp(argv[1], "--first-frame-report") == 0 ? argv[2] : nullptr;
    if (!glfwInit()) {
        std::fprintf(stderr, "baseline_window: no display\n");
        return 3;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    GLFWwindow* window = glfwCreateWindow(540, 960, "baseline", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "baseline_window: no OpenGL ES 3.0 context through EGL\n");
        glfwTerminate();
        return 4;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glClearColor(0.2f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    if (report) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        if (std::FILE* out = std::fopen(report, "w")) {
            std::fprintf(out, "%lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fclose(out);
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
