/*
 * Looks clip lengths up by name; a clip without an entry counts as 0 seconds long.
 */
#include "platform/headless/RecordedAudio.h"

namespace platform {

float RecordedAudio::ClipLength(std::string_view clip) const {
    const auto it = lengths_.find(std::string(clip));
    return it == lengths_.end() ? 0.0f : it->second;
}

}  // namespace platform
