/*
 * Turns a line's characters into timed messages, one equal time slot per character; the program
 * change takes no time.
 */
#include "tune/line_notes.h"

#include "tune/note_messages.h"

LineNotes::LineNotes(std::string_view line, const NoteSettings& settings, std::uint64_t startMillis)
    : line_(line), settings_(settings), start_(startMillis) {}

std::optional<TimedMessage> LineNotes::start() const {
  const auto programChange = NoteMessages::lineStart(settings_);
  if (!programChange) return std::nullopt;
  return TimedMessage{start_, *programChange};
}

std::optional<LineNotes::Note> LineNotes::next() {
  if (position_ == line_.size()) return std::nullopt;
  const char character = line_[position_];
  // Computed from the index: with a start of 1000 and notes of 250 ms, the third character sounds
  // from 1500 to 1750.
  const std::uint64_t struck = start_ + position_ * settings_.noteMillis;
  ++position_;
  const NoteMessages::Note note = NoteMessages::noteOf(character, settings_);
  return Note{character, {struck, note.on}, {struck + settings_.noteMillis, note.off}};
}
