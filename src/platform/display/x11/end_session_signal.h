#pragma once
// SIGTERM, SIGINT and SIGHUP as something to poll: their handler writes to
// a pipe whose read end waits beside the display connection. Installed once
// per process.

namespace display {

// The read end of the pipe; -1 when it could not be made.
int endSessionFd();
// True when one of them came since the last call; empties the pipe.
bool takeEndSession();

}  // namespace display
