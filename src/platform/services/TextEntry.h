// One named text kept between sessions, replaced whole in one step: a
// localStorage entry in the browser. The text-backed service storages
// (TextServiceStorage.h, RecentLineLog.h) are written against this.
#pragma once

#include <optional>
#include <string>

namespace platform {

class TextEntry {
public:
    virtual ~TextEntry() = default;

    /// Names the entry for messages: `localStorage entry "brellow~analytics"`.
    [[nodiscard]] virtual std::string Name() const = 0;
    /// The stored text; nullopt when there is none (or nothing can be read).
    [[nodiscard]] virtual std::optional<std::string> Read() const = 0;
    /// Replaces the text; false with `why` set ("the storage is full") when it was not stored.
    [[nodiscard]] virtual bool Write(const std::string& text, std::string& why) = 0;
    /// Removes the entry; a failure changes nothing and is not reported.
    virtual void Remove() = 0;
};

}  // namespace platform
