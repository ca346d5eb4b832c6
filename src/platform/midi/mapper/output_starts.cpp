/*
 * Answers the questions the mapper asks while its outputs start, from the records alone and
 * without locking: the caller holds whatever guards them. The waiting questions look at the done
 * flags, and the verdict on silence counts only once all of them are set.
 */
#include "platform/midi/mapper/output_starts.h"

namespace platform {

using Kind = OutputChoice::Kind;

namespace {

// Null for Auto, Synth and None, which name no port: callers then have nothing to wait for and no
// error to report.
const OutputStart* named(const OutputStarts& starts, Kind kind) {
  if (kind == Kind::Alsa) return &starts.alsa;
  if (kind == Kind::Jack) return &starts.jack;
  return nullptr;
}

}  // namespace

OutputStarts startsFor(Kind kind) {
  const bool ports = kind != Kind::Synth && kind != Kind::None;
  OutputStarts starts;
  starts.alsa.done = starts.jack.done = !ports;
  starts.synth.done = kind == Kind::None;
  return starts;
}

bool allStarted(const OutputStarts& starts) { return starts.alsa.done && starts.jack.done && starts.synth.done; }

bool destinationDone(const OutputStarts& starts, Kind kind) {
  const OutputStart* start = named(starts, kind);
  return !start || start->done;
}

std::optional<std::string> destinationError(const OutputStarts& starts, Kind kind) {
  const OutputStart* start = named(starts, kind);
  return start ? start->error : std::nullopt;
}

bool playsSilently(const OutputStarts& starts, Kind kind) {
  const bool sounds = starts.alsa.sounds || starts.jack.sounds || starts.synth.sounds;
  // A destination not found ends the program with its own line; None asked
  // for silence.
  return allStarted(starts) && !sounds && kind != Kind::None && !destinationError(starts, kind);
}

}  // namespace platform
