// The program's clock after a timed wait ended at its deadline: it reads
// the deadline while the program works late, for as long as the MIDI
// outputs' lead could still place a note on time, and the real time after
// a longer stall, so that the next note is timed from when it runs again.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"

namespace {

std::uint64_t fakeNow = 0;
std::uint64_t fakeClock() { return fakeNow; }

TEST(ClockHold, ReadsTheDeadlineWhileTheProgramIsLate) {
  constexpr std::uint64_t deadline = 1'000'000;
  struct Case {
    const char* name;
    std::uint64_t lateBy;  // real time after the deadline
    std::uint64_t reads;
  };
  const Case cases[] = {
      {"on time", 0, deadline},
      {"late by ALSA's lead", 23'000, deadline},
      {"late by a JACK period of 1024 frames and 2 ms", 23'334, deadline},
      {"late by a JACK period of 4096 frames and 2 ms", 87'334, deadline},
      {"late by the bound", platform::kMaxHoldMicros, deadline},
      {"just over the bound", platform::kMaxHoldMicros + 1, deadline + platform::kMaxHoldMicros + 1},
      {"a stall longer than the bound", 400'000, deadline + 400'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::setClockSource(fakeClock);
    fakeNow = deadline;
    platform::holdClockAt(deadline);
    fakeNow = deadline + c.lateBy;
    EXPECT_EQ(platform::clockMicros(), c.reads);
    platform::releaseClock();
    EXPECT_EQ(platform::clockMicros(), fakeNow);
  }
  platform::setClockSource(nullptr);
}

// The program stopped mid-note: the note after it is timed from the moment
// it runs again, and its pause, which outlasts the bound of the hold before
// it, holds at its own deadline rather than at the moment the wait woke.
TEST(ClockHold, AfterAStallTheNextNoteIsTimedFromTheWake) {
  platform::setClockSource(fakeClock);
  fakeNow = 1'000'000;
  platform::holdClockAt(fakeNow);
  fakeNow += 5'000'000;
  const std::uint64_t resumed = platform::clockMicros();
  EXPECT_EQ(resumed, fakeNow);
  const std::uint64_t next = resumed + 165'000;
  fakeNow = next + 3'000;
  platform::holdClockAt(next);
  EXPECT_EQ(platform::clockMicros(), next);
  platform::setClockSource(nullptr);
}

// The program reads a moment ahead of the running clock (a wait's head
// start): an input that wakes it before that moment reads that moment, never
// an earlier one, and the running time once it has passed it.
TEST(ClockHold, NeverGoesBack) {
  constexpr std::uint64_t deadline = 1'000'000;
  struct Case {
    const char* name;
    std::uint64_t inputAt;
    std::uint64_t reads;
  };
  const Case cases[] = {
      {"input in the head start", deadline - 4'000, deadline},
      {"input at the moment", deadline, deadline},
      {"input after it", deadline + 2'000, deadline + 2'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::setClockSource(fakeClock);
    fakeNow = deadline - platform::kWakeAheadMicros;
    platform::holdClockAt(deadline);
    EXPECT_EQ(platform::clockMicros(), deadline);
    fakeNow = c.inputAt;
    platform::releaseClock();
    EXPECT_EQ(platform::clockMicros(), c.reads);
  }
  platform::setClockSource(nullptr);
}

// A message sent while the clock runs is due at the millisecond it reads,
// and the clock reads that millisecond until the next wait ends (or the
// hold's bound), so that the pause after a note-on counts from its moment.
TEST(ClockHold, AMessageHoldsTheClockAtItsMoment) {
  struct Case {
    const char* name;
    std::uint64_t workAfter;  // running time from the send to the next read
    std::uint32_t reads;      // milliseconds
  };
  const Case cases[] = {
      {"read at once", 0, 1'000},
      {"read 2.5 ms later", 2'500, 1'000},
      {"read after the bound", platform::kMaxHoldMicros + 1'000, 1'101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::setClockSource(fakeClock);
    fakeNow = 1'000'700;
    EXPECT_EQ(platform::messageMoment(), 1'000'000u);
    fakeNow += c.workAfter;
    EXPECT_EQ(platform::clockMillis(), c.reads);
  }
  platform::setClockSource(nullptr);
}

}  // namespace
