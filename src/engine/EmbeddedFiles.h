// Files compiled into a module that has no file system: the web build
// carries the designer data and the labels' atlas this way (app/web makes
// the table), so the page loads no file-system code and fetches nothing
// before the first frame. engine::ReadFile reads them there.
#pragma once

#include <span>
#include <string_view>

namespace engine {

struct EmbeddedFile {
    std::string_view path;   ///< as the code names it, e.g. "/assets/data/buses.json"
    std::string_view bytes;  ///< the file's contents; static, never freed
};

/// The module's files, defined by the source the web build generates (only
/// a module that embeds files defines it).
[[nodiscard]] std::span<const EmbeddedFile> EmbeddedFiles();

/// The file at `path`, or nullptr when the module carries none there.
[[nodiscard]] const EmbeddedFile* FindEmbeddedFile(std::string_view path);

}  // namespace engine
