// The program's clock after a timed wait ended at its deadline: it reads
// the deadline while the program works late, for as long as the MIDI
// outputs' lead could still place a note on time, and the real time less
// the bound after a longer stall.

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
      {"a stall longer than the bound", 400'000, deadline + 400'000 - platform::kMaxHoldMicros},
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

}  // namespace
