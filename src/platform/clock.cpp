#include "platform/clock.h"

#include <ctime>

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

}  // namespace

std::uint64_t clockMicros() { return source(); }

std::uint32_t clockMillis() { return static_cast<std::uint32_t>(source() / 1000u); }

void setClockSource(ClockSource newSource) { source = newSource ? newSource : monotonicMicros; }

std::uint64_t monotonicMicrosOf(std::uint64_t clockMicros) { return clockMicros + start; }

}  // namespace platform
