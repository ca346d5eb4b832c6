#pragma once
// The platform's millisecond clock: real time from CLOCK_MONOTONIC, or the
// virtual clock of the memory screen in tests.

#include <cstdint>

namespace platform {

using ClockSource = std::uint64_t (*)();  // microseconds

std::uint32_t clockMillis();
std::uint64_t clockMicros();
void setClockSource(ClockSource source);  // nullptr: the monotonic clock
// CLOCK_MONOTONIC in microseconds at a moment of the real clock, for
// services that keep time by it (JACK, the ALSA sequencer).
std::uint64_t monotonicMicrosOf(std::uint64_t clockMicros);

}  // namespace platform
