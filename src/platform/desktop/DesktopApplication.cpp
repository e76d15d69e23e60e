/*
 * Passes an address to the configured opener and turns a failure into a logged warning; the game
 * gets no result.
 */
#include "platform/desktop/DesktopApplication.h"

#include "platform/desktop/UrlOpener.h"

#include "engine/Log.h"

namespace platform {

void DesktopApplication::OpenUrl(std::string_view url) {
    std::string error;
    if (!OpenUrlWith(urlOpener_, url, error)) engine::Log::Warning(error);
}

}  // namespace platform
