#pragma once
// The platform's millisecond clock: real time from CLOCK_MONOTONIC, or the
// virtual clock of the memory screen in tests.
//
// A timed wait ends at its deadline: from then until the next wait ends, the
// program's clock reads that deadline, so the time the system took to wake
// the program, or to give it the processor while it works, moves nothing the
// program times from the clock. The hold lasts kMaxHoldMicros at most: a
// program held up longer than that (stopped, or kept waiting by a frozen X
// server) reads the real time again, so that it goes on from the moment it
// runs again and the note after the stall keeps its whole length. The
// bound is longer than the lead the MIDI outputs stamp their messages with
// (a JACK period of up to 4096 frames at 48 kHz and 2 ms, 23 ms on ALSA),
// so that a delay the lead absorbs moves no note.
//
// A timed wait of the program (MsgWaitForMultipleObjects) wakes
// kWakeAheadMicros before its deadline and holds the clock at the deadline
// all the same: the program reads a moment not yet reached, and what it
// does before its next message (the stop poll, the echo) has that head
// start as well as the lead, so that the scheduler's delays in waking it
// move no message. The echo appears that much early, and a key pressed in
// the head start before a poll counts at the poll after.
//
// The clock never goes back: once the program has read a moment ahead, an
// input that wakes it before that moment reads that moment too.

#include <cstdint>

namespace platform {

using ClockSource = std::uint64_t (*)();  // microseconds

inline constexpr std::uint64_t kMaxHoldMicros = 100'000;
inline constexpr std::uint64_t kWakeAheadMicros = 10'000;

// The program's clock, read on the program's thread.
std::uint32_t clockMillis();
std::uint64_t clockMicros();
// The clock's own running time, which waits compare with their deadline.
std::uint64_t runningClockMicros();
// A timed wait ended at deadline (running-clock microseconds): the program's
// clock reads it, if that is not earlier than what it read already.
void holdClockAt(std::uint64_t deadline);
// A wait ended by input: the program's clock is the running clock again.
void releaseClock();
// The moment of a message sent now: the millisecond the program's clock
// reads, at which the clock then holds until the next wait ends, so that
// the pause after a note counts from its note-on's moment even while the
// clock runs (after a wake by input, or a stall).
std::uint64_t messageMoment();

void setClockSource(ClockSource source);  // nullptr: the monotonic clock
// CLOCK_MONOTONIC in microseconds at a moment of the real clock, for
// services that keep time by it (JACK, the ALSA sequencer).
std::uint64_t monotonicMicrosOf(std::uint64_t clockMicros);

}  // namespace platform
