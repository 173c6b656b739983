#pragma once

namespace zb {

// Makes an exception that nothing catches end the process like any other failure: one FATAL line
// naming it, then exit status 1, instead of an abort.
void logUncaughtExceptionsAsFatal();

}  // namespace zb
