#pragma once
// The card read as Lecture reads it, every card line played to its end as
// when no stop request comes: the messages the note player sends, each at
// the moment it would send it.

#include <cstdint>
#include <string>

#include "player/card_line_reader.h"
#include "player/note_settings.h"
#include "render/tune_writer.h"

enum class CardEnd {
  Whole,           // every card line was written
  MissingLineEnd,  // the last line has no line end; leftOut holds what it gave
  ReadFailed,
  WriterFailed,
};

struct CardTimes {
  CardEnd end = CardEnd::Whole;
  std::uint64_t millis = 0;  // when the last note was released
  std::uint64_t notes = 0;
  std::string leftOut;
};

CardTimes timeCard(CardLineReader& reader, TuneWriter& writer, const NoteSettings& settings);
