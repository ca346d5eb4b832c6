/*
 * Lays a card out on a clock that starts at 0 and advances only by note lengths. timeCard reads
 * the card lines, and writeLine hands their messages to the writer. Calling the writer's finish is
 * left to the caller.
 */
#include "render/card_timeline.h"

#include "player/note_messages.h"

namespace {

// The note player's sends follow one another without a wait, except the
// note's own length between its strike and its release.
bool writeLine(const std::string& line, std::uint64_t& millis, TuneWriter& writer) {
  // An empty line sends just this and takes no time. Two characters from 0 are struck at 0 and 165
  // and end at 330.
  if (!writer.add(millis, NoteMessages::lineStart())) return false;
  for (const char character : line) {
    const NoteMessages::Note note = NoteMessages::noteOf(character);
    if (!writer.add(millis, note.on)) return false;
    millis += NoteMessages::kNoteMillis;
    if (!writer.add(millis, note.off)) return false;
  }
  return true;
}

}  // namespace

CardTimes timeCard(CardLineReader& reader, TuneWriter& writer) {
  CardTimes times;
  std::string line;
  while (!reader.atEnd()) {
    switch (reader.readLine(line)) {
      case CardLineReader::Result::Line:
        if (!writeLine(line, times.millis, writer)) times.end = CardEnd::WriterFailed;
        break;
      case CardLineReader::Result::MissingLineEnd:
        times.end = CardEnd::MissingLineEnd;
        times.leftOut = line;
        break;
      case CardLineReader::Result::ReadFailed: times.end = CardEnd::ReadFailed; break;
    }
    // The breaks above leave only the switch.
    if (times.end != CardEnd::Whole) break;
  }
  return times;
}
