// One localStorage entry as a TextEntry: what the web's service storages
// (WebServiceStorage.h) are written on.
#pragma once

#include "platform/services/TextEntry.h"

#include <string>

namespace platform {

class LocalStorageEntry final : public TextEntry {
public:
    explicit LocalStorageEntry(std::string key) : key_(std::move(key)) {}

    [[nodiscard]] std::string Name() const override { return "localStorage entry \"" + key_ + "\""; }
    [[nodiscard]] std::optional<std::string> Read() const override;
    [[nodiscard]] bool Write(const std::string& text, std::string& why) override;
    void Remove() override;

private:
    std::string key_;
};

}  // namespace platform
