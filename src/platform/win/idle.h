#pragma once
// When the program keeps polling and finds nothing new, the platform sleeps
// a little, as the old desktop gave other programs their turn. A single
// poll never waits; a wait loop sleeps in steps that grow to a small cap,
// and start again after output. While the program watches the clock the
// wait wakes every millisecond, but only near the end that the last such
// wait had.

namespace win {

void resetIdle();
void notePeek(bool removed);       // after every PeekMessage
void noteKeyStateQuery(int virtualKey);
void noteClockRead();
// Changes whenever the program does something other than polling; the same
// value at two moments means it only polled (and slept) in between.
unsigned long idleEpoch();

}  // namespace win
