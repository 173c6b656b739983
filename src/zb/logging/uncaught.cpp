/*
 * Installs a terminate handler that rethrows the pending exception to learn its type, then logs it
 * as FATAL.
 */
#include "zb/logging/uncaught.h"

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <boost/core/demangle.hpp>

#include "zb/logging/log.h"

namespace zb {

namespace {

[[noreturn]] void logAndExit() {
    try {
        // Null when std::terminate was called with no exception being handled.
        if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        LOG_FATAL(zb::log) << "Terminated without an exception";
    } catch (const std::exception& e) {
        LOG_FATAL(zb::log) << "Uncaught exception " << boost::core::demangle(typeid(e).name()) << ": "
                           << e.what();
    } catch (...) {
        LOG_FATAL(zb::log) << "Uncaught exception of unknown type";
    }
    // A terminate handler must not return; _Exit also skips static destructors and atexit
    // handlers.
    std::_Exit(1);  // only reached when a fatal message was already being handled
}

}  // namespace

void logUncaughtExceptionsAsFatal() { std::set_terminate(logAndExit); }

}  // namespace zb
