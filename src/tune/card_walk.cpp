/*
 * Chains card lines in time: each starts where the one before ended.
 */
#include "tune/card_walk.h"

std::optional<LineNotes> CardWalk::nextLine() {
  const auto text = lines_.next();
  if (!text) return std::nullopt;
  LineNotes line(*text, settings_, millis_);
  millis_ = line.endMillis();
  notes_ += text->size();
  return line;
}
