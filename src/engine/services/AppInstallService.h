// Installing the game on the device's home screen, where the platform offers
// it (a browser that can install web apps); elsewhere there is none.
#pragma once

namespace engine {

class AppInstallService {
public:
    virtual ~AppInstallService() = default;

    /// Whether the platform offers installation now (it may offer it later, or stop).
    [[nodiscard]] virtual bool InstallOffered() const = 0;
    /// Shows the platform's own install prompt; the offer is used up either way.
    virtual void Install() = 0;
};

}  // namespace engine
