/*
 * Times one JACK cycle, then turns the events waiting for it into ordered steps. cycleSpan goes
 * first: planCycle measures every moment against the span it returns. planCycle changes only a
 * copy of the CycleMemory, so writeMidi can plan again from the same state when the port fills,
 * and afterwards keeps plan.memory and pops plan.taken events.
 */
#include "platform/midi/mapper/cycle_schedule.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform {

CycleLimits cycleLimitsFor(std::uint64_t noteMicros) {
  CycleLimits limits;
  limits.noteMicros = noteMicros;
  // The test keeps the unsigned subtraction from wrapping: notes of 5 ms or less get no spacing,
  // while 165000 gives 160000.
  limits.spacingMicros = noteMicros > 5000 ? noteMicros - 5000 : 0;
  return limits;
}

CycleSpan cycleSpan(const CycleTimes& times, const CycleLimits& limits, ServerClock& clock) {
  const std::int64_t frameTime =
      std::max<std::int64_t>(std::int64_t(times.frames) * 1000000 / std::max<std::uint32_t>(times.sampleRate, 1), 1);
  const auto start = std::int64_t(times.startMicros);
  const auto now = std::int64_t(times.nowMicros);
  const std::int64_t length = std::int64_t(times.nextMicros) - start;
  const std::int64_t late = now - start;
  // 256 frames at 48000 Hz take 5333 µs, so lengths from 4667 to 5999 pass. A zero length, which
  // process passes when JACK gives no times, fails.
  const bool rightLength = 8 * std::abs(length - frameTime) <= frameTime;
  const bool calledAfterStart = late >= -std::int64_t(limits.earlyCallMicros);
  const bool plausible = rightLength && calledAfterStart && late <= std::int64_t(limits.stalledCallMicros);
  // jackd restarts its filter after a late cycle, and the one cycle it
  // restarts in can have any length: that cycle alone is timed by the call.
  if (clock.believed() && !rightLength && calledAfterStart && late <= std::int64_t(limits.lateCallMicros))
    return {now, frameTime};
  if (clock.believed() && !plausible) clock = {ServerClock::State::Doubted};
  // The cycle that raised the doubt comes through here too. One wrong or late cycle discards the
  // settling time gathered so far; the one that completes it is already timed by its own start.
  if (clock.doubted()) {
    if (!plausible || late > std::int64_t(limits.lateCallMicros))
      clock = {ServerClock::State::Doubted};
    else if (!clock.settling())
      clock = {ServerClock::State::Settling, times.nowMicros};
    else if (times.nowMicros - clock.settlingSince >= limits.settleMicros)
      clock = {};
  }
  // Either way the length is above zero, as offsetOf needs for its division.
  if (clock.doubted()) return {now, frameTime};
  return {start, length};
}

CyclePlan planCycle(const CycleTimes& times, CycleSpan span, const CycleLimits& limits, ServedCycle served,
                    const CycleMemory& memory, std::span<const MidiEvent> events, std::span<CycleStep> steps,
                    bool allOff) {
  CyclePlan plan;
  plan.memory = memory;
  if (served.any && served.frame == times.startFrame) {
    plan.repeat = true;
    return plan;
  }
  if (times.frames == 0) return plan;
  const auto [start, length] = span;
  CycleMemory& kept = plan.memory;
  NoteEnds& sounding = kept.sounding;
  if (kept.any && start - kept.end > std::int64_t(limits.stallMicros)) kept.afterStall = true;
  kept.any = true;
  kept.end = start + length;

  auto isNoteOn = [](const MidiEvent& event) {
    return noteChangeOf(event.bytes, event.count).kind == NoteChange::Kind::On;
  };
  // Heard by no one, and too long ago to be heard now.
  auto unheardStale = [&](const MidiEvent& event) {
    if (!event.unheard || start - std::int64_t(event.dueMicros) <= std::int64_t(limits.unheardStaleMicros)) return false;
    const NoteChange change = noteChangeOf(event.bytes, event.count);
    return change.kind != NoteChange::Kind::Off || !sounding.sounds(change.note);
  };
  // The latest note-on held back, among the events of this cycle.
  std::size_t latestHeldBack = events.size();
  for (std::size_t i = 0; i < events.size() && std::int64_t(events[i].dueMicros) - start < length; ++i)
    if (std::int64_t(events[i].dueMicros) < start && isNoteOn(events[i])) latestHeldBack = i;
  const auto spacingFrames = std::uint32_t(limits.spacingMicros * times.sampleRate / 1000000);

  std::uint32_t lastOffset = 0;
  // Late events go first in the cycle.
  auto offsetOf = [&](std::int64_t moment) {
    // 2000 µs into a 5333 µs cycle of 256 frames is frame 96. Moments before the cycle's end stay
    // below frames.
    return std::max(lastOffset, std::uint32_t(std::max<std::int64_t>(moment - start, 0) * times.frames / length));
  };
  auto add = [&](CycleAction action, std::int64_t moment, NoteKey note) {
    lastOffset = offsetOf(moment);
    steps[plan.steps++] = {action, lastOffset, note};
  };
  // After a stall, a note-on that would break the beat.
  auto crowds = [&](std::int64_t due) {
    const bool tooLate =
        due < start && start - due > std::int64_t(limits.noteMicros) - std::int64_t(limits.spacingMicros);
    // The unsigned difference holds when the frame counter wraps. At 48000 Hz the default spacing
    // is 7680 frames: 7000 after the last note-on is too close, 7680 is not.
    const bool tooClose = kept.struckAny && times.startFrame + offsetOf(due) - kept.struckFrame < spacingFrames;
    return kept.afterStall && (tooLate || tooClose);
  };
  // Takes a step though nothing is written, since writeMidi moves to its next event on each Write
  // or Drop.
  auto drop = [&] { steps[plan.steps++] = {CycleAction::Drop, 0, {}}; };
  // The notes that must end before until, while there is room.
  auto endNotes = [&](std::int64_t until) {
    while (plan.steps < steps.size()) {
      const std::optional<std::int64_t> due = sounding.nextEnd();
      if (!due || *due >= until) return true;
      add(CycleAction::End, *due, *sounding.endBefore(until));
    }
    return false;
  };
  // While an end is pending plan.allOff stays false, so writeMidi asks again next cycle.
  if (allOff && !sounding.nextEnd() && plan.steps < steps.size()) {
    add(CycleAction::AllOff, start, {});
    plan.allOff = true;
  }
  for (; plan.taken < events.size(); ++plan.taken) {
    const MidiEvent& event = events[plan.taken];
    const auto due = std::int64_t(event.dueMicros);
    if (due - start >= length) break;
    // Ends due before this event go first, but not one due at the same moment. Without room for
    // the event it stays untaken.
    if (!endNotes(due) || plan.steps == steps.size()) return plan;
    const NoteChange change = noteChangeOf(event.bytes, event.count);
    const bool on = change.kind == NoteChange::Kind::On;
    if (unheardStale(event)) {
      drop();
    } else if (on && (due - start < -std::int64_t(limits.staleMicros) || (due < start && plan.taken != latestHeldBack) ||
                      crowds(due))) {
      drop();
    } else if (change.kind == NoteChange::Kind::Off && !sounding.released(change.note)) {
      drop();
    } else {
      add(CycleAction::Write, due, {});
      if (on) {
        // A late note is written at the cycle's start, so that is the moment it counts as struck.
        sounding.struck(change.note, std::max(due, start));
        kept.afterStall = false;
        kept.struckAny = true;
        kept.struckFrame = times.startFrame + lastOffset;
      }
    }
  }
  // The result can be ignored: ends that find no room stay in kept.sounding for the next cycle.
  endNotes(start + length);
  return plan;
}

}  // namespace platform
