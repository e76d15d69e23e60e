// The web build's entry: one WebGame driven by the browser's main loop.
#include "web/TestHook.h"
#include "web/WebGame.h"

#include <emscripten/emscripten.h>

namespace {
web::WebGame* g_game = nullptr;
void Frame() { g_game->Frame(); }
}  // namespace

int main() {
    // Lives for the page's lifetime: the runtime never exits.
    g_game = new web::WebGame();
    if (!g_game->Start()) return 1;
    web::InstallTestHook(*g_game);
    emscripten_set_main_loop(Frame, 0, false);
    g_game->MainLoopStarted();
    return 0;
}
