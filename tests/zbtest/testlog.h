#pragma once
#include <SFML/System/Err.hpp>
#include <iostream>

#include "zb/logging/log.h"

namespace zbtest {

// Death tests match the child's stderr, so the logger writes there inside a death statement.
inline void logToStderr() { zb::log = new cpplog::OstreamLogger(std::cerr); }

// The graphics library explains a picture it cannot read on stderr, beside the log; a death test
// that judges the log alone sends that explanation to stdout.
inline void graphicsMessagesToStdout() { sf::err().rdbuf(std::cout.rdbuf()); }

}  // namespace zbtest
