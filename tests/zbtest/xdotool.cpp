/*
 * Hands the command line to the shell; exit status 0 means success.
 */
#include "zbtest/xdotool.h"

#include <cstdlib>

namespace zbtest {

bool xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace zbtest
