/*
 * Lays a card out in time without waiting: the clock is a running count of milliseconds in
 * CardTimes. timeCard reads line after line, and writeLine hands each line's events to the writer
 * at the current count. The first failure ends the reading and is named in the result.
 */
#include "render/card_timeline.h"

#include "player/note_messages.h"

namespace {

// The note player's sends follow one another without a wait, except the
// note's own length between its strike and its release.
bool writeLine(const std::string& line, const NoteSettings& settings, CardTimes& times, TuneWriter& writer) {
  if (!writer.startLine(times.millis)) return false;
  if (const auto programChange = NoteMessages::lineStart(settings))
    if (!writer.add(times.millis, *programChange)) return false;
  for (const char character : line) {
    const NoteMessages::Note note = NoteMessages::noteOf(character, settings);
    if (!writer.echo(times.millis, character) || !writer.add(times.millis, note.on)) return false;
    // At 165 ms a note, the first is struck at 0 and released at 165, the moment the second is
    // struck.
    times.millis += settings.noteMillis;
    ++times.notes;
    if (!writer.add(times.millis, note.off)) return false;
  }
  return true;
}

}  // namespace

CardTimes timeCard(CardLineReader& reader, TuneWriter& writer, const NoteSettings& settings) {
  CardTimes times;
  std::string line;
  while (!reader.atEnd()) {
    switch (reader.readLine(line)) {
      case CardLineReader::Result::Line:
        if (!writeLine(line, settings, times, writer)) times.end = CardEnd::WriterFailed;
        break;
      case CardLineReader::Result::MissingLineEnd:
        times.end = CardEnd::MissingLineEnd;
        times.leftOut = line;
        break;
      case CardLineReader::Result::ReadFailed: times.end = CardEnd::ReadFailed; break;
    }
    // The breaks above leave only the switch; this one leaves the loop.
    if (times.end != CardEnd::Whole) break;
  }
  return times;
}
