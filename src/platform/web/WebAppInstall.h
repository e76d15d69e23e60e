// Installing the web app: the browser's install offer (beforeinstallprompt),
// which web/index.html holds until the settings popup's button uses it.
#pragma once

#include "engine/services/AppInstallService.h"

namespace platform {

class WebAppInstall final : public engine::AppInstallService {
public:
    [[nodiscard]] bool InstallOffered() const override;
    void Install() override;
};

}  // namespace platform
