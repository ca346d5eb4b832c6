#pragma once
// The card-line loop: the card lines of a card file in order, until its end,
// a last line without a line end, or a read that fails.

#include <optional>
#include <string>
#include <string_view>

#include "tune/card_line_reader.h"

enum class CardEnd {
  Whole,           // every card line was given
  MissingLineEnd,  // the last line has no line end; leftOut() holds what it gave
  ReadFailed,      // the reader's readError() says why
};

class CardLines {
 public:
  explicit CardLines(CardLineReader& reader) : reader_(reader) {}

  // The next card line, whose bytes last until the next call; none once the
  // card has ended.
  std::optional<std::string_view> next();
  // How the card ended; Whole until then.
  CardEnd end() const { return end_; }
  // The bytes of a last line without a line end, which play no note.
  std::string_view leftOut() const { return end_ == CardEnd::MissingLineEnd ? line_ : std::string_view(); }

 private:
  CardLineReader& reader_;
  std::string line_;
  CardEnd end_ = CardEnd::Whole;
  bool ended_ = false;
};
