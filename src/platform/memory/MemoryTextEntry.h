// A named text kept in memory for the session: the TextEntry of a store with
// no file (it could not be opened, or none was asked for).
#pragma once

#include "platform/services/TextEntry.h"

#include <string>

namespace platform {

class MemoryTextEntry final : public TextEntry {
public:
    explicit MemoryTextEntry(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] std::string Name() const override { return "the text \"" + name_ + "\" (in memory, for this session)"; }
    [[nodiscard]] std::optional<std::string> Read() const override { return text_; }
    [[nodiscard]] bool Write(const std::string& text, std::string&) override {
        text_ = text;
        return true;
    }
    void Remove() override { text_.reset(); }

private:
    std::string name_;
    std::optional<std::string> text_;
};

}  // namespace platform
