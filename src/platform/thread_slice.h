#pragma once
// The program's thread wakes for short bursts that must come on time: at
// each note, its echo and its messages, 40 to 150 us. On a busy machine the
// scheduler leaves a thread that woke waiting until a busy thread's slice
// ends (a few milliseconds), unless it asked for a shorter slice than that
// one's: then it is let in at its wake. The workers, which open and close
// the outputs, and every thread a server's library starts from them keep
// the system's usual slice.

namespace platform {

// Asks for the short slice for the calling thread; where the system has no
// such request, or refuses it, the thread keeps what it had.
void askShortSlices();
// The system's usual slice again, for a worker started by that thread.
void useUsualSlices();

}  // namespace platform
