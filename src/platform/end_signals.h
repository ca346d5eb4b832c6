#pragma once
// SIGTERM, SIGINT and SIGHUP (the system's logoff, Ctrl+C in a terminal, a
// closed terminal) end the program the one orderly way, so that its notes
// are turned off first. The real main catches them before anything else
// exists; from then on they are something to wait for: their handler only
// writes to a pipe whose read end waits beside the display connection and
// beside the start-up's waits. One that was ignored when the program
// started stays ignored.

#include <signal.h>

namespace platform {

// Installs the handler, once per process; the read end of the pipe, or -1
// when it could not be made (the signals then end the process as usual).
int catchEndSignals();
int endSignalFd();  // -1 until caught
// The one that came since the last call (the last of several), 0 when none
// did; empties the pipe.
int takeEndSignal();
// For a poll that saw the pipe readable: empties it, so that a byte whose
// signal was taken already cannot wake every later poll (a handler run on
// another thread writes after its flag).
void clearEndSignalWake();
// What a worker thread blocks, so that the program's thread takes them.
sigset_t endSignalSet();

}  // namespace platform
