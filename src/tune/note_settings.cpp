/*
 * Joins the settings into one readable phrase, the transposition last and only when there is one.
 */
#include "tune/note_settings.h"

#include <cstdlib>

std::string NoteSettings::text() const {
  std::string out = program ? "program " + std::to_string(*program + 1) + " on channel "
                            : "the destination's own program on channel ";
  out += std::to_string(channel + 1) + ", " + std::to_string(noteMillis) + " ms a note";
  // The sign becomes the word, so -1 reads "1 semitone down".
  if (transpose != 0)
    out += ", " + std::to_string(std::abs(transpose)) + (std::abs(transpose) == 1 ? " semitone " : " semitones ") +
           (transpose > 0 ? "up" : "down");
  return out;
}
