// Plays every profile at once, each in a child process of its own (the
// game's one-instance components allow one game per process), and gathers
// their timelines in profile order.
#pragma once

#include "balance/PlayerBot.h"

#include <vector>

namespace balance {

/// False with `error` (the failing profile's message) when a profile could not be played.
bool PlayProfiles(const std::vector<Profile>& profiles, const BotSetup& setup, std::vector<Timeline>& timelines,
                  std::string& error);

}  // namespace balance
