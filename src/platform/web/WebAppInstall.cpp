/*
 * Forwards the install query and request to hooks on the page's Module object; without the hooks
 * nothing is offered and installing does nothing.
 */
#include "platform/web/WebAppInstall.h"

#include <emscripten/emscripten.h>

EM_JS(int, brellow_install_offered, (), {
    return Module.brellowInstallOffered && Module.brellowInstallOffered() ? 1 : 0;
});

EM_JS(void, brellow_install, (), {
    if (Module.brellowInstall) Module.brellowInstall();
});

namespace platform {

bool WebAppInstall::InstallOffered() const { return brellow_install_offered() != 0; }

void WebAppInstall::Install() { brellow_install(); }

}  // namespace platform
