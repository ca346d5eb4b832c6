#pragma once
// When the program keeps polling and finds nothing new, the platform sleeps
// a little, as the old desktop gave other programs their turn. A single
// poll never waits; a wait loop sleeps in steps that grow to a small cap,
// short while the program watches the clock, and start again after output.

namespace win {

void resetIdle();
void notePeek(bool removed);       // after every PeekMessage
void noteKeyStateQuery(int virtualKey);
void noteClockRead();
// Changes whenever the program does something other than polling; the same
// value at two moments means it only polled (and slept) in between.
unsigned long idleEpoch();

}  // namespace win
