/*
 * Feeds the walk's lines to a TuneWriter note by note, stopping at the first call that fails.
 */
#include "render/tune_writer.h"

#include "render/end_on_signal.h"

namespace {

bool writeLine(LineNotes& line, TuneWriter& writer) {
  if (!writer.startLine(line.startMillis())) return false;
  if (const auto programChange = line.start())
    if (!writer.add(programChange->millis, programChange->message)) return false;
  while (const auto note = line.next()) {
    endOnSignal();
    // Echo goes first: SvgWriter labels the struck note with the last echoed character.
    if (!writer.echo(note->on.millis, note->echoed) || !writer.add(note->on.millis, note->on.message) ||
        !writer.add(note->off.millis, note->off.message))
      return false;
  }
  return true;
}

}  // namespace

bool writeTune(CardWalk& walk, TuneWriter& writer) {
  while (auto line = walk.nextLine())
    if (!writeLine(*line, writer)) return false;
  // No writer call failed; how the card ended is walk.end()'s to tell.
  return true;
}
