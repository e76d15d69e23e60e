// A whole file into a string, in large blocks: a stream iterator or a
// growing byte vector goes byte by byte, several ms of a web start.
#pragma once

#include <string>

namespace engine {

/// Replaces `bytes` with the file at `path`; false when it cannot be opened or read.
/// In the web module, the file compiled in at that path (engine/EmbeddedFiles.h).
[[nodiscard]] bool ReadFile(const std::string& path, std::string& bytes);

}  // namespace engine
