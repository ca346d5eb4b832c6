#pragma once
// What a musician may choose of the notes, from the command line: the
// instrument, the channel, how long each note lasts and a key. The defaults
// are the bells as they always were: program 14, channel 1, 165 ms, the
// character's own note.

#include <cstdint>
#include <optional>
#include <string>

struct NoteSettings {
  static constexpr std::uint32_t kShortestNoteMillis = 20;
  static constexpr std::uint32_t kLongestNoteMillis = 2000;
  static constexpr int kWidestTranspose = 127;

  // As sent, counted from 0 (synthesizers show it plus 1); none: no program
  // change, the destination keeps the instrument it has.
  std::optional<std::uint8_t> program = 14;
  std::uint8_t channel = 0;  // as sent: 0 is channel 1
  std::uint32_t noteMillis = 165;
  int transpose = 0;  // semitones, after the fold of the codes above 127

  bool operator==(const NoteSettings&) const = default;
  // As a musician says it, numbered as synthesizers show them: "program 15
  // on channel 1, 165 ms a note".
  std::string text() const;
};
