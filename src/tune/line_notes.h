#pragma once
// The messages of one card line, in the order Lecture sends them: the
// program change that starts the line, then for each character its echo,
// its note-on and, a note's length later, its note-off. Each message has
// its moment, counted as if the line played to its end from its start.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tune/midi_short_message.h"
#include "tune/note_settings.h"

struct TimedMessage {
  std::uint64_t millis = 0;  // from the start of the tune
  MidiShortMessage message;
};

class LineNotes {
 public:
  struct Note {
    char echoed;  // the character as the console shows it, before its note is folded
    TimedMessage on;
    TimedMessage off;
  };

  // The line's bytes must outlast the walk of its notes.
  LineNotes(std::string_view line, const NoteSettings& settings, std::uint64_t startMillis = 0);

  // The instrument at the line's start, unless the destination keeps its own.
  std::optional<TimedMessage> start() const;
  // The next character's note; none after the last.
  std::optional<Note> next();
  std::uint64_t startMillis() const { return start_; }
  // When the last note is released, the line played to its end.
  std::uint64_t endMillis() const { return start_ + line_.size() * settings_.noteMillis; }

 private:
  std::string_view line_;
  NoteSettings settings_;
  std::uint64_t start_;
  std::size_t position_ = 0;
};
