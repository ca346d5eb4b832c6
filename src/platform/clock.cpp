/*
 * Reads the time from a replaceable source and, while heldAt is set, lets a held moment stand in
 * for it.
 */
#include "platform/clock.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace platform {
namespace {

std::uint64_t systemMonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

const std::uint64_t start = systemMonotonicMicros();

std::uint64_t monotonicMicros() { return systemMonotonicMicros() - start; }

ClockSource source = monotonicMicros;
std::optional<std::uint64_t> heldAt;

}  // namespace

std::uint64_t runningClockMicros() { return source(); }

std::uint64_t clockMicros() {
  const std::uint64_t now = source();
  if (!heldAt) return now;
  // Held at 500,000, the clock reads that until the source passes 600,000; at 650,000 it reads
  // 550,000. The 0 avoids an unsigned wrap early on.
  return std::max(*heldAt, now > kMaxHoldMicros ? now - kMaxHoldMicros : 0);
}

std::uint32_t clockMillis() { return static_cast<std::uint32_t>(clockMicros() / 1000u); }

// Taking the larger value keeps an early deadline from turning the clock back.
void holdClockAt(std::uint64_t deadline) { heldAt = std::max(deadline, clockMicros()); }

void releaseClock() { heldAt.reset(); }

void setClockSource(ClockSource newSource) {
  source = newSource ? newSource : monotonicMicros;
  // A moment held on the old source has no meaning on the new one.
  heldAt.reset();
}

std::uint64_t monotonicMicrosOf(std::uint64_t clockMicros) { return clockMicros + start; }

}  // namespace platform
