/*
 * Decides what one JACK cycle does with the queued MIDI events. cycleSpan first settles where the
 * cycle starts and how long it lasts, from the server's times or, when these look wrong, from the
 * moment of the call. planCycle then places the events within that span, writing one step per
 * event at the same index. The doubt about the server's clock lives in the caller's ServerClock,
 * so cycleSpan depends on being called cycle after cycle.
 */
#include "platform/midi/mapper/cycle_schedule.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// A note-on with velocity 0 acts as a note-off, so it doesn't count here and is never dropped as
// stale.
bool isNoteOn(const MidiEvent& event) { return event.count == 3 && (event.bytes[0] >> 4) == 0x9 && event.bytes[2] > 0; }

}  // namespace

CycleSpan cycleSpan(const CycleTimes& times, const CycleLimits& limits, ServerClock& clock) {
  const std::int64_t frameTime =
      std::max<std::int64_t>(std::int64_t(times.frames) * 1000000 / std::max<std::uint32_t>(times.sampleRate, 1), 1);
  const auto start = std::int64_t(times.startMicros);
  const auto now = std::int64_t(times.nowMicros);
  const std::int64_t length = std::int64_t(times.nextMicros) - start;
  const std::int64_t late = now - start;
  // For 1024 frames at 48000 Hz frameTime is 21333, so lengths from 18667 to 23999 pass.
  const bool rightLength = 8 * std::abs(length - frameTime) <= frameTime;
  const bool calledAfterStart = late >= -std::int64_t(limits.earlyCallMicros);
  const bool plausible = rightLength && calledAfterStart && late <= std::int64_t(limits.stalledCallMicros);
  // jackd restarts its filter after a late cycle, and the one cycle it
  // restarts in can have any length: that cycle alone is timed by the call.
  if (!clock.doubted && !rightLength && calledAfterStart && late <= std::int64_t(limits.lateCallMicros))
    return {now, frameTime};
  if (!clock.doubted && !plausible) clock = {true, false, 0};
  if (clock.doubted) {
    // Stricter than plausible: a call 20 ms late raises no doubt by itself, but breaks a steady
    // run.
    if (!plausible || late > std::int64_t(limits.lateCallMicros)) {
      clock.steady = false;
    } else if (!clock.steady) {
      clock.steady = true;
      clock.steadySince = times.nowMicros;
    } else if (times.nowMicros - clock.steadySince >= limits.settleMicros) {
      clock = {};
    }
  }
  if (clock.doubted) return {now, frameTime};
  return {start, length};
}

CyclePlan planCycle(const CycleTimes& times, CycleSpan span, const CycleLimits& limits, ServedCycle served,
                    std::span<const MidiEvent> events, std::span<CycleStep> steps) {
  CyclePlan plan;
  if (served.any && served.frame == times.startFrame) {
    plan.repeat = true;
    return plan;
  }
  if (times.frames == 0) return plan;
  const auto [start, length] = span;

  std::uint32_t lastOffset = 0;
  const std::size_t count = std::min(events.size(), steps.size());
  for (; plan.steps < count; ++plan.steps) {
    const MidiEvent& event = events[plan.steps];
    const std::int64_t ahead = std::int64_t(event.dueMicros) - start;
    // Stops at the first event not yet due, so nothing behind it can overtake.
    if (ahead >= length) break;
    if (ahead < -std::int64_t(limits.staleMicros) && isNoteOn(event)) {
      steps[plan.steps] = {CycleAction::Drop, 0};
      continue;
    }
    // Late events go first in the cycle.
    const auto offset = std::uint32_t(std::max<std::int64_t>(ahead, 0) * times.frames / length);
    // With 1024 frames in 21333 microseconds, an event 10000 ahead gets frame 480; a following one
    // at 9000 would get 432 and is raised to 480.
    lastOffset = std::max(lastOffset, offset);
    steps[plan.steps] = {CycleAction::Write, lastOffset};
  }
  return plan;
}

}  // namespace platform
