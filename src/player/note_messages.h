#pragma once
// What a card line sends, wherever it goes: the program change that starts
// the line, then for every character one note, struck and, 165 ms later,
// released. The note player sends these as it plays; the renderer writes
// them down with their moments.

#include <cstdint>

#include "player/midi_short_message.h"

namespace NoteMessages {

constexpr std::uint16_t kNoteTicks = 3;
constexpr std::uint32_t kTickMillis = 55;
constexpr std::uint32_t kNoteMillis = kNoteTicks * kTickMillis;

struct Note {
  MidiShortMessage on;
  MidiShortMessage off;
};

// Tubular bells on channel 1.
MidiShortMessage lineStart();
// The character's code is the note, codes above 127 folded down by 128.
Note noteOf(char character);

}  // namespace NoteMessages
