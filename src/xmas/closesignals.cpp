/*
 * Turns three signals into a flag the frame loop polls: the handler stores the number, and
 * takeCloseSignal clears it and finds its name.
 */
#include "xmas/closesignals.h"

#include <csignal>

namespace xmas {

namespace {

// Holds one signal: a different one arriving before the poll replaces it.
volatile std::sig_atomic_t sReceived = 0;

struct CloseSignal {
    int number;
    const char* name;
};
const CloseSignal CLOSE_SIGNALS[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

void noteSignal(int number) { sReceived = number; }

}  // namespace

void catchCloseSignals() {
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls that support it resume.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const CloseSignal& s : CLOSE_SIGNALS) sigaction(s.number, &action, nullptr);
}

const char* takeCloseSignal() {
    int number = sReceived;
    if (number == 0) return nullptr;
    sReceived = 0;
    for (const CloseSignal& s : CLOSE_SIGNALS)
        if (s.number == number) return s.name;
    return nullptr;
}

}  // namespace xmas
