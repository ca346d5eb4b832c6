#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::uint64_t monotonicMicros() {
  static const std::uint64_t start = [] {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
  }();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u - start;
}

ClockSource source = monotonicMicros;

}  // namespace

std::uint64_t clockMicros() { return source(); }

std::uint32_t clockMillis() { return static_cast<std::uint32_t>(source() / 1000u); }

void setClockSource(ClockSource newSource) { source = newSource ? newSource : monotonicMicros; }

}  // namespace platform
