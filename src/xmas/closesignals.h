#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a session's end, `kill`) close the game as its window's close
// button does. The handler only notes the signal; the frame loop asks for it, so the normal
// shutdown runs on the main thread. A signal during start-up is met at the first frame.
namespace xmas {

// Installs the handlers. A second signal of a kind already received ends the process at once, as
// it would have without them, for a shutdown that does not finish.
void catchCloseSignals();

// The name of the close signal received since the last call ("SIGTERM"), or null when none was.
const char* takeCloseSignal();

}  // namespace xmas
