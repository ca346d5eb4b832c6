#pragma once
// One walk of a card file: the notes of every card line, each message with
// its moment from the start of the tune, every line played to its end as
// when no stop request comes.

#include <cstdint>
#include <optional>

#include "tune/card_lines.h"
#include "tune/line_notes.h"

class CardWalk {
 public:
  CardWalk(CardLineReader& reader, const NoteSettings& settings) : lines_(reader), settings_(settings) {}

  // The next card line's notes, from where the line before ended; they last
  // until the next call. None once the card has ended.
  std::optional<LineNotes> nextLine();
  CardEnd end() const { return lines_.end(); }
  std::string_view leftOut() const { return lines_.leftOut(); }
  // When the last note of the lines given so far is released, and how many
  // notes they hold.
  std::uint64_t millis() const { return millis_; }
  std::uint64_t notes() const { return notes_; }

 private:
  CardLines lines_;
  NoteSettings settings_;
  std::uint64_t millis_ = 0;
  std::uint64_t notes_ = 0;
};
