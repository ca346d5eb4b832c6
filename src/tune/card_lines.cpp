/*
 * Turns the reader's results into a sequence of lines; after the first end or failure ended_ keeps
 * the reader from being asked again.
 */
#include "tune/card_lines.h"

std::optional<std::string_view> CardLines::next() {
  if (ended_) return std::nullopt;
  if (!reader_.atEnd()) {
    switch (reader_.readLine(line_)) {
      case CardLineReader::Result::Line: return std::string_view(line_);
      case CardLineReader::Result::MissingLineEnd: end_ = CardEnd::MissingLineEnd; break;
      case CardLineReader::Result::ReadFailed: end_ = CardEnd::ReadFailed; break;
    }
  }
  ended_ = true;
  return std::nullopt;
}
