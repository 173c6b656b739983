#pragma once
#include <iostream>

#include "zb/logging/log.h"

namespace zbtest {

// Death tests match the child's stderr, so the logger writes there inside a death statement.
inline void logToStderr() { zb::log = new cpplog::OstreamLogger(std::cerr); }

}  // namespace zbtest
