#pragma once
// Plays a player's keys, buttons and pointer on the current display through the xdotool program.
#include <string>

namespace zbtest {

// Runs `xdotool <arguments>`; true when it succeeded.
bool xdotool(const std::string& arguments);

}  // namespace zbtest
