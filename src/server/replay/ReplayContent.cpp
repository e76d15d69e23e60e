#include "server/replay/ReplayContent.h"

#include "server/auth/PlayerSecret.h"

namespace server {

std::string ReplayContentHash(const std::vector<sim::Command>& commands) {
    // Words are split by a byte no recorded word holds, commands by a line break.
    std::string content;
    for (const sim::Command& command : commands) {
        if (command.name == "dump") continue;
        content += command.name;
        for (const std::string& word : command.args) {
            content += '\x1f';
            content += word;
        }
        content += '\n';
    }
    return Sha256Hex(content);
}

}  // namespace server
