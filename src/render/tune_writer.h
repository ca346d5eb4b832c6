#pragma once
// Where a rendered tune goes: the messages of the card, each with its moment
// in milliseconds from the start of the tune, in order, then its end. A
// writer that draws the tune is also told where each card line starts and
// which character each note echoes, as the console shows them.

#include <cstdint>
#include <string>

#include "tune/card_walk.h"
#include "tune/midi_short_message.h"

class TuneWriter {
 public:
  virtual ~TuneWriter() = default;
  // False once the writer can go no further; error() says why.
  virtual bool add(std::uint64_t millis, const MidiShortMessage& message) = 0;
  // A card line starts at millis; its program change, if any, follows.
  virtual bool startLine(std::uint64_t) { return true; }
  // The character whose note-on follows.
  virtual bool echo(std::uint64_t, char) { return true; }
  // The last note was released at millis.
  virtual bool finish(std::uint64_t millis) = 0;
  virtual std::string error() const = 0;
};

// Every message of the walk to the writer, up to the card's end; false when
// the writer failed. The end is the caller's to write.
bool writeTune(CardWalk& walk, TuneWriter& writer);
