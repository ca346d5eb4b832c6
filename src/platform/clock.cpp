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
// What the program's clock read last, which a hold never goes back from.
std::uint64_t lastRead = 0;

}  // namespace

std::uint64_t runningClockMicros() { return source(); }

std::uint64_t clockMicros() {
  const std::uint64_t now = source();
  lastRead = std::max(lastRead, heldAt && now <= *heldAt + kMaxHoldMicros ? *heldAt : now);
  return lastRead;
}

std::uint32_t clockMillis() { return static_cast<std::uint32_t>(clockMicros() / 1000u); }

// Not what the clock would read now: a hold that the wait outlasted (a
// note longer than the bound) would give the real time of the wake-up.
void holdClockAt(std::uint64_t deadline) { heldAt = std::max(deadline, lastRead); }

void releaseClock() { heldAt.reset(); }

std::uint64_t messageMoment() {
  const std::uint64_t moment = clockMicros() / 1000 * 1000;
  holdClockAt(lastRead);
  return moment;
}

void setClockSource(ClockSource newSource) {
  source = newSource ? newSource : monotonicMicros;
  heldAt.reset();
  lastRead = 0;
}

std::uint64_t monotonicMicrosOf(std::uint64_t clockMicros) { return clockMicros + start; }

}  // namespace platform
