/*
 * Turns the start records into answers: startsFor marks the outputs a choice leaves unused as
 * done, so that allStarted depends only on the others, and startNotice words its line from the
 * finished records.
 */
#include "platform/midi/mapper/output_starts.h"

namespace platform {

using Kind = OutputChoice::Kind;

namespace {

const OutputStart* named(const OutputStarts& starts, Kind kind) {
  if (kind == Kind::Alsa) return &starts.alsa;
  if (kind == Kind::Jack) return &starts.jack;
  return nullptr;
}

}  // namespace

OutputStarts startsFor(Kind kind) {
  // A named port does not narrow this: with Kind::Alsa, the JACK port and the synthesizer must
  // finish too.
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
  if (!start) return std::nullopt;
  return start->error ? start->error : start->lack;
}

std::optional<std::string> startNotice(const OutputStarts& starts, Kind kind) {
  if (!allStarted(starts) || kind == Kind::None || destinationError(starts, kind)) return std::nullopt;
  const bool sounds = starts.alsa.sounds || starts.jack.sounds || starts.synth.sounds;
  const OutputStart* lacking = nullptr;
  // The synthesizer's lack is named before a port's: with synth and jack both left out, only
  // synth's reason is given.
  for (const OutputStart* start : {&starts.synth, &starts.jack, &starts.alsa})
    if (!lacking && start->lack) lacking = start;
  if (!lacking && sounds) return std::nullopt;
  if (!lacking) return "no MIDI destination and no audio server: playing silently";
  // A port left out beside a synthesizer that plays: the rest goes on as it would.
  if (starts.synth.sounds) return *lacking->lack;
  // An open port counts though nothing is connected to it yet: synth lacking and jack merely open
  // still gives this line, not the silent one.
  if (sounds || starts.alsa.open || starts.jack.open) return *lacking->lack + ": the notes go to the MIDI ports only";
  return *lacking->lack + ": playing silently";
}

}  // namespace platform
